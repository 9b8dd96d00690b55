#pragma once
// The start-up password dialog and the gate that shows it. One attempt: only OK with the right
// password lets start-up go on.

#include <QDialog>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lodestar {

class TPasswordDlg : public QDialog {
    Q_OBJECT
  public:
    /// `stored` is the `Password` value of the settings file.
    explicit TPasswordDlg(std::string stored, QWidget* parent = nullptr);
    ~TPasswordDlg() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  public slots:
    /// Accepts only the right entry; anything else rejects, which ends the program.
    void OKBtnClick();
    void CancelBtnClick();

    /// After a right entry against a value that should be stored anew (a legacy value), the
    /// new value in the current form; empty otherwise. It holds a hash, never the password.
    const std::string& RehashedValue() const { return rehashed_; }

  private:
    std::string stored_;
    std::string rehashed_;
};

/// The gate: true when no password is set, or when the dialog was left with the right one.
/// The stored value is wiped before it returns. When the right entry matched a value that
/// should be stored anew, `rehashed` receives its current form (else it is left empty).
bool RunPasswordGate(std::string stored, QWidget* parent = nullptr, std::string* rehashed = nullptr);

}  // namespace lodestar
