#pragma once
// Font-height normalisation: the main window was laid out for a reference text of known widths;
// on another system each designed font height is replaced by the local height whose text is at
// least as wide, so that captions keep fitting their buttons.
//
// Heights are pixel sizes, indexed 0..200; 0 stands for the toolkit's default size.

#include <array>
#include <functional>

class QFont;
class QWidget;

namespace kelvarin::ui {

inline constexpr int hauteur_max_police = 200;

/// One integer per font height 0..200.
using table_polices = std::array<int, hauteur_max_police + 1>;

/// The text measured here and on the design system.
inline constexpr const char* texte_reference = "Ma jolie chaîne pour faire l'amélioration.";

/// Widths of the reference text on the design system, normal and bold; entry 0 repeats entry 13.
extern const table_polices reference_normale;
extern const table_polices reference_grasse;

/// The local height for each designed height, normal and bold, and the two defaults.
struct hauteurs_polices {
    table_polices hauteurs_normales{}; ///< entries 1..200; entry 0 unused
    table_polices hauteurs_grasses{};
    int hauteur_defaut_normale = 0;
    int hauteur_defaut_grasse = 0;

    /// Local height for a font designed at `hauteur` (0 = default size, sign ignored); heights
    /// beyond 200 have no entry and are returned unchanged, as positive values.
    int hauteur_locale(int hauteur, bool grasse) const;
};

/// For k in 1..200, the smallest l in 1..199 with `largeurs`[l] >= `reference`[k], or 200 when
/// none reaches it. Entry 0 of the result is 0.
table_polices hauteurs_pour(const table_polices& largeurs, const table_polices& reference);

/// Entry `k` of `hauteurs_pour`, asking `largeur(l)` only for the heights it needs, 1 up to
/// the answer: fitting the few heights a window uses measures a dozen sizes, not 200.
int hauteur_pour(const std::function<int(int)>& largeur, const table_polices& reference, int k);

/// Both maps from the widths measured here, and the defaults (the entries for height 13).
hauteurs_polices calcule_hauteurs(const table_polices& largeurs_normales,
                                  const table_polices& largeurs_grasses);

/// Widths of the reference text at heights 0..200 in `police`'s face, measured on `surface`
/// (entry 0 at `police`'s own size), in normal or bold style.
table_polices mesure_largeurs(const QFont& police, const QWidget& surface, bool grasse);

/// Designed height of `controle`'s font in pixels: 0 when its size was never set, points
/// converted at the widget's logical resolution.
int hauteur_police(const QWidget& controle);

/// Measures the text here, only at the sizes the window's designed heights need, then gives
/// `fenetre` and each of its controls that has a font of its own the local height of its
/// designed height (the same heights as `calcule_hauteurs` of every size measured).
void ajuste_polices(QWidget& fenetre);

/// Gives each descendant of `controle` that has a font of its own the local height of its
/// designed height, in `hauteurs`; the others keep following their parent.
void ajuste_polices_enfants(QWidget& controle, const hauteurs_polices& hauteurs);

} // namespace kelvarin::ui
