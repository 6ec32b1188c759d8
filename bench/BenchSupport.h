#pragma once
// Shared helpers of the benchmark programs.

#include <QString>

#include <memory>

class QApplication;

namespace ui {
class DialogHandler;
}

namespace bench {

// Peak resident memory of this process so far, in megabytes (getrusage).
double peakRssMegabytes();

// The number of rows (entries, records) a benchmark generates: full, or in CI's brief run of every
// program (TALLYHOLD_BENCH_BRIEF set; see bench/CMakeLists.txt) a hundredth of it, at least 100,
// which proves the program works without spending minutes on data.
int sized(int full);

// A scratch folder for generated data, made once per process and removed at exit.
QString scratchFolder();

// The program's application object on the offscreen platform (unless QT_QPA_PLATFORM says
// otherwise), made at the first call. Widgets need it before they are made.
QApplication& application();

// While it lives, every box is answered with its first button (OK, or Yes) and every other dialog is cancelled, so that a
// benchmark never waits on a modal box; the handler in force before comes back at the end.
class AnswerDialogs {
public:
    AnswerDialogs();
    ~AnswerDialogs();
    AnswerDialogs(const AnswerDialogs&) = delete;
    AnswerDialogs& operator=(const AnswerDialogs&) = delete;
    // How many boxes were answered.
    int boxes() const;

private:
    std::unique_ptr<ui::DialogHandler> m_previous;
    const int* m_count = nullptr;
};

}  // namespace bench
