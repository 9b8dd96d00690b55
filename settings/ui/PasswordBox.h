#pragma once
// A password text box that shows every typed character as "*", as the handheld's desktop
// software does, whatever the style's own mask character is.

#include <QLineEdit>

namespace lodestar {

class PasswordBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit PasswordBox(QWidget* parent = nullptr);
};

}  // namespace lodestar
