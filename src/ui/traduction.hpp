#pragma once
// Qt's own texts (standard buttons, file dialogs, their warnings) in French, like the program's.

class QCoreApplication;

namespace kelvarin::ui {

/// Makes French the default locale of Qt's widgets and loads Qt's French translation from Qt's
/// translations folder into `application`, whatever the user's locale; false when the
/// translation is not installed (Qt's texts stay English).
bool installe_traduction_qt(QCoreApplication& application);

} // namespace kelvarin::ui
