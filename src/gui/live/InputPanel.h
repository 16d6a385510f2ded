// The input panel of live mode: a check box per X input the program reads, the scan time of
// the next simulation, and the reset button.
#pragma once

#include <QDockWidget>
#include <map>
#include <vector>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace vornlet {

class InputPanel : public QDockWidget {
    Q_OBJECT

public:
    explicit InputPanel(QWidget* parent);

    // One check box per input, named "InputX000" and so on.
    void ShowInputs(const std::vector<int>& inputs);
    // The boxes follow the inputs without reporting it.
    void SetChecked(int input, bool on);
    QCheckBox* Box(int input) const;
    int ScanMs() const;
    void SetScanMs(int ms);

    QPushButton* ResetButton() const { return reset_; }

signals:
    void inputSet(int input, bool on);
    void resetClicked();

private:
    QWidget* boxes_;
    QSpinBox* scanMs_;
    QPushButton* reset_;
    std::map<int, QCheckBox*> byInput_;
};

}  // namespace vornlet
