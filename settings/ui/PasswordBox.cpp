/*
 * Overrides the style's mask character for this box, then switches it to password echo.
 */
#include "settings/ui/PasswordBox.h"

#include "settings/ui/StyleHint.h"

namespace lodestar {

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {
    OverrideStyleHint(this, QStyle::SH_LineEdit_PasswordCharacter, '*');
    setEchoMode(QLineEdit::Password);
}

}  // namespace lodestar
