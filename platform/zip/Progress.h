#pragma once
// Status (per entry) and GlobalStatus (whole operation) in whole percents, raised only when the
// percent changes.

#include "zip/ZipEvents.h"

namespace archive {

class Progress {
public:
    explicit Progress(ZipEvents& events) : m_events(events) {}

    void setTotal(qint64 total) {
        m_total = total;
        m_done = 0;
        m_globalPercent = -1;
    }
    void beginEntry(qint64 size) {
        m_entrySize = size;
        m_entryDone = 0;
        m_entryPercent = -1;
        raiseEntry();
    }
    void advance(qint64 bytes) {
        m_entryDone += bytes;
        m_done = bytes > INT64_MAX - m_done ? INT64_MAX : m_done + bytes;
        raiseEntry();
        raiseGlobal();
    }
    // Moves the whole operation to done bytes of the total.
    void setDone(qint64 done) {
        m_done = done;
        raiseGlobal();
    }
    void finishEntry() {
        m_entryDone = m_entrySize;
        raiseEntry();
    }

private:
    // Wide enough for any two sizes a directory may claim.
    static int percent(qint64 done, qint64 total) {
        if (total <= 0) return 100;
        if (done >= total) return 100;
        return done <= 0 ? 0 : int(static_cast<__int128>(done) * 100 / total);
    }
    void raiseEntry() {
        const int p = percent(m_entryDone, m_entrySize);
        if (p != m_entryPercent) {
            m_entryPercent = p;
            m_events.Status(p);
        }
    }
    void raiseGlobal() {
        const int p = percent(m_done, m_total);
        if (p != m_globalPercent) {
            m_globalPercent = p;
            m_events.GlobalStatus(p);
        }
    }

    ZipEvents& m_events;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_entrySize = 0;
    qint64 m_entryDone = 0;
    int m_entryPercent = -1;
    int m_globalPercent = -1;
};

}  // namespace archive
