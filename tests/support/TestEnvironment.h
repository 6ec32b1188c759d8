#pragma once
// What every test program sets up before its application object: the offscreen platform when no
// other was chosen, and a runtime folder of its own.

namespace test {

void prepareTestEnvironment();

}  // namespace test
