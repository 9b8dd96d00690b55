/*
 * Asks for the password once and reports whether the entry matched the stored value.
 * RunPasswordGate skips the dialog when no password is set; otherwise it runs the dialog modally
 * and turns its result into true or false. OKBtnClick does the check and, for a right entry
 * against an old form, prepares a new stored value that the gate hands to its caller.
 */
#include "settings/ui/PasswordDlg.h"

#include <QLabel>
#include <QPushButton>

#include "common/CodePage.h"
#include "settings/Password.h"
#include "settings/ui/PasswordBox.h"
#include "settings/ui/ScreenCentre.h"

namespace lodestar {

TPasswordDlg::TPasswordDlg(std::string stored, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      stored_(std::move(stored)) {
    setWindowTitle("Lodestar");
    setFixedSize(233, 93);
    setModal(true);

    Label1 = new QLabel("Enter password:", this);
    Label1->setGeometry(12, 10, 209, 16);
    Password = new PasswordBox(this);
    Password->setObjectName("Password");
    Password->setGeometry(12, 28, 209, 22);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setGeometry(62, 60, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setGeometry(146, 60, 75, 25);
    CancelBtn->setAutoDefault(false);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);

    CentreOnScreen(this);
}

TPasswordDlg::~TPasswordDlg() {
    WipeSecret(stored_);
}

void TPasswordDlg::OKBtnClick() {
    // A legacy value holds code-page bytes; the current form hashes the UTF-8 text.
    QString text = Password->text();
    // The bytes must match those first hashed: "é" is C3 A9 in UTF-8 but the single byte E9 in the
    // code page.
    std::string entry =
        IsCurrentPasswordForm(stored_) ? text.toStdString() : Utf8ToCp1252(text.toStdString());
    bool right = CheckPassword(stored_, entry);
    WipeSecret(entry);
    // Only now is the right plain text at hand, and a new hash needs it.
    if (right && NeedsRehash(stored_)) {
        // The new form hashes the UTF-8 text, as the preferences dialog stores it.
        std::string utf8 = text.toStdString();
        try {
            rehashed_ = MakeStoredPassword(utf8);
        } catch (const std::exception&) {
            rehashed_.clear();  // hashing failed: the old value stays, start-up goes on
        }
        WipeSecret(utf8);
    }
    text.fill(QChar(0));
    Password->clear();
    if (right)
        accept();
    else
        reject();
}

void TPasswordDlg::CancelBtnClick() {
    reject();
}

bool RunPasswordGate(std::string stored, QWidget* parent, std::string* rehashed) {
    if (!PasswordIsSet(stored)) {
        WipeSecret(stored);
        return true;
    }
    TPasswordDlg dialog(stored, parent);
    // The dialog holds its own copy, which its destructor wipes.
    WipeSecret(stored);
    // Escape and the close box reject as Cancel does.
    bool right = dialog.exec() == QDialog::Accepted;
    // After a wrong entry or a cancel the caller's string is not touched.
    if (right && rehashed) *rehashed = dialog.RehashedValue();
    return right;
}

}  // namespace lodestar
