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

  private:
    std::string stored_;
};

/// The gate: true when no password is set, or when the dialog was left with the right one.
/// The stored value is wiped before it returns.
bool RunPasswordGate(std::string stored, QWidget* parent = nullptr);

}  // namespace lodestar
