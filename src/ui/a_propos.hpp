#pragma once
// The About box.

#include <QDialog>

namespace kelvarin::ui {

class TForm10 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm10(QWidget* proprietaire);
};

} // namespace kelvarin::ui
