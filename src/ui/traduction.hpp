#pragma once
// Qt's own texts (standard buttons, file dialogs, their warnings) in French, like the program's.

class QCoreApplication;

namespace kelvarin::ui {

/// Makes French the default locale of Qt's widgets and loads Qt's French translation from Qt's
/// translations folder into `application`, whatever the user's locale; false when the
/// translation is not installed (Qt's texts stay English).
bool installe_traduction_qt(QCoreApplication& application);

/// Before the application is made: Qt's file dialogs write sizes and dates in the system's
/// locale, not the default one; unless LC_ALL forces another, their language and dates are
/// French (LC_MESSAGES and LC_TIME; numbers keep the user's locale, which the program never
/// reads).
void locale_francaise_pour_qt();

} // namespace kelvarin::ui
