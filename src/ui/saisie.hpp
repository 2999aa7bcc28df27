#pragma once
// The prompt dialog of the add command: one question at a time, a line of text or a choice in
// a short list.

#include "commands/interlocuteur.hpp"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kelvarin::ui {

class champ_verifie;

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm5(QWidget* proprietaire);
    ~TForm5() override;

    /// Sets up a text question: question, hint and starting text shown, the edit in use, the
    /// list hidden.
    void prepare_texte(const question_texte& question);
    /// Sets up a choice question: the question, no hint, the list filled with `choix` and its
    /// first item selected, the edit hidden.
    void prepare_choix(const std::string& question, const std::vector<std::string>& choix);

    /// The text of the edit.
    QString texte() const;
    /// The index of the selected item; -1 when none.
    int choix() const;
    /// The designed 427 x 235, or more when a long question needs it.
    QSize sizeHint() const override;

  private:
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    // Marks the edit while the check refuses what the question expects; none for a question
    // that expects no particular text.
    std::unique_ptr<champ_verifie> verifie_;
};

/// The text question asked in `dialogue`: the text on OK, nullopt on Cancel or the close box.
std::optional<std::string> pose_question_texte(TForm5& dialogue, const question_texte& question);

/// The choice question asked in `dialogue`: the index of the item selected on OK (OK without a
/// selection shows the list again); -1 on Cancel, Escape or the close box.
int pose_question_choix(TForm5& dialogue, const std::string& question,
                        const std::vector<std::string>& choix);

} // namespace kelvarin::ui
