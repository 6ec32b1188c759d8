#pragma once
// The certificate windows whose behaviour goes beyond their table: DCertUK (its second page's pen
// and centred frame), MCertUK (its Irish Catholic labels, its parish-marriage print menu and the
// key of a new record) and MCertSCO (the parties' names composed in two unbound boxes, the key of a
// new record). The others are CertWindow on their table.

#include "records/certificates/CertWindow.h"

namespace certs {

class DCertUK : public CertWindow {
    Q_OBJECT
public:
    DCertUK(core::TallosMod& mod, const CertTable& table, QWidget* parent = nullptr);
    Pen* Lpen2() const { return m_Lpen2; }
    void SSTab1_Click(int previousTab);

protected:
    void connectEvents() override;
    void Form_Resize() override;

private:
    Pen* m_Lpen2 = nullptr;
    int m_frameShift = 0;    // pixels the second page's frame was moved to centre it
};

class MCertUK : public CertWindow {
    Q_OBJECT
public:
    MCertUK(core::TallosMod& mod, const CertTable& table, QWidget* parent = nullptr);

protected:
    void connectEvents() override;
    void Form_Load() override;
    void relabel() override;
    void newRecordStarted() override;
};

class MCertSCO : public CertWindow {
    Q_OBJECT
public:
    MCertSCO(core::TallosMod& mod, const CertTable& table, QWidget* parent = nullptr);

protected:
    void repositionFill() override;
    void newRecordStarted() override;
};

}  // namespace certs
