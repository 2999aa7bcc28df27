#pragma once
// The confirmation of a deletion: the chosen species and every species formed from it.

#include <QDialog>

#include <string>
#include <vector>

namespace kelvarin::ui {

class TForm8 : public QDialog {
    Q_OBJECT
  public:
    /// Shows `liste` in order, the chosen species first; "Confirmer" accepts, "Annuler" rejects.
    TForm8(QWidget* proprietaire, const std::vector<std::string>& liste);
};

} // namespace kelvarin::ui
