/*
 * Supplies the dialog tests with documents to work on and with helpers that turn widgets into
 * plain strings or click a column title. One document is built from the text held here, placed
 * between a shared header and a closing tag; the other is read from data files. Lists of strings
 * let a test compare a whole grid or list box in one go.
 */
#include "utilisateur_simule.hpp"

#include "commun/fixtures.hpp"

#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace kelvarin::test {

namespace {

// Every element comes after the ones its composition names, so keep that order when adding one. A
// composition alternates coefficient and species: Natron is 1 NaCO3[-] plus 1 Na[+], which agrees
// with its formula Na2CO3. Coefficients may be negative, as for H2O in CO2(g).
const char* const blocs = R"(<Element>
<Identifiant>
H[+]
</Identifiant>
<Typegenerique>
de_base
</Typegenerique>
<Synonyme>
Hydron
</Synonyme>
<Charge>
1
</Charge>
<Atomes constitutifs>
1
H
</Atomes constitutifs>
<Massemolaire>
1.008
</Massemolaire>
</Element>
<Element>
<Identifiant>
CO3[2-]
</Identifiant>
<Typegenerique>
de_base
</Typegenerique>
<Synonyme>
Carbonate
</Synonyme>
<Charge>
-2
</Charge>
<Atomes constitutifs>
1
C
3
O
</Atomes constitutifs>
<Massemolaire>
60.009
</Massemolaire>
</Element>
<Element>
<Identifiant>
Na[+]
</Identifiant>
<Typegenerique>
de_base
</Typegenerique>
<Charge>
1
</Charge>
<Atomes constitutifs>
1
Na
</Atomes constitutifs>
<Massemolaire>
22.99
</Massemolaire>
</Element>
<Element>
<Identifiant>
H2O
</Identifiant>
<Typegenerique>
de_base
</Typegenerique>
<Atomes constitutifs>
2
H
1
O
</Atomes constitutifs>
<Massemolaire>
18
</Massemolaire>
</Element>
<Element>
<Identifiant>
HCO3[-]
</Identifiant>
<Typegenerique>
aqueux
</Typegenerique>
<Synonyme>
Hydrogénocarbonate
</Synonyme>
<Formulebrute>
HCO3[-]
</Formulebrute>
<Composition>
1
H[+]
1
CO3[2-]
</Composition>
<Thermo>
<Log K>
10.329
25
</Log K>
</Thermo>
</Element>
<Element>
<Identifiant>
NaCO3[-]
</Identifiant>
<Typegenerique>
aqueux
</Typegenerique>
<Formulebrute>
NaCO3[-]
</Formulebrute>
<Composition>
1
Na[+]
1
CO3[2-]
</Composition>
<Thermo>
<Log K>
1.27
25
</Log K>
</Thermo>
</Element>
<Element>
<Identifiant>
Natron
</Identifiant>
<Typegenerique>
mineral
</Typegenerique>
<Formulebrute>
Na2CO3
</Formulebrute>
<Composition>
1
NaCO3[-]
1
Na[+]
</Composition>
<Thermo>
<Log K>
-1.3
25
</Log K>
</Thermo>
</Element>
<Element>
<Identifiant>
Acide_glutarique
</Identifiant>
<Typegenerique>
organique
</Typegenerique>
<Synonyme>
Acide pentanedioïque
</Synonyme>
<Composition>
2
HCO3[-]
</Composition>
<Thermo>
<Log K>
3
25
</Log K>
</Thermo>
</Element>
<Element>
<Identifiant>
Acetate[-]
</Identifiant>
<Typegenerique>
organique
</Typegenerique>
<Synonyme>
éthanoïque
</Synonyme>
<Composition>
1
HCO3[-]
</Composition>
<Thermo>
<Log K>
2
25
</Log K>
</Thermo>
</Element>
<Element>
<Identifiant>
CO2(g)
</Identifiant>
<Typegenerique>
gazeux
</Typegenerique>
<Synonyme>
Acide carbonique gazeux
</Synonyme>
<Composition>
1
HCO3[-]
1
H[+]
-1
H2O
</Composition>
<Thermo>
<Log K>
18.16
25
</Log K>
</Thermo>
</Element>
)";

} // namespace

// Reads the model's cells, not the header view. An empty cell keeps its place, so "a", "" and "b"
// give "a||b"; a model without rows gives an empty list.
QStringList textes_grille(const QTableView& grille) {
    const QAbstractItemModel& modele = *grille.model();
    QStringList textes;
    for (int l = 0; l < modele.rowCount(); ++l) {
        QStringList rangee;
        for (int c = 0; c < modele.columnCount(); ++c)
            rangee << modele.index(l, c).data().toString();
        textes << rangee.join('|');
    }
    return textes;
}

// The event goes to the header's viewport, the widget that receives its mouse input, 4 pixels
// inside the section. The column must be scrolled into view, or the point falls outside that
// viewport.
void clique_titres(QTableView& grille, int colonne) {
    QHeaderView* titres = grille.horizontalHeader();
    QTest::mouseClick(titres->viewport(), Qt::LeftButton, {},
                      QPoint(titres->sectionViewportPosition(colonne) + 4, titres->height() / 2));
}

QStringList textes_liste(const QListWidget& liste) {
    QStringList textes;
    for (int i = 0; i < liste.count(); ++i)
        textes << liste.item(i)->text();
    return textes;
}

// The header comes first in the sum, so that `blocs` and the closing tag are appended to a string.
document document_ui() {
    document doc;
    const resultat_chargement r =
        charge_document_texte(doc, texte_atomes(), entete() + blocs + "</Base>\n");
    // Even a message that is not fatal gives an empty document, so a test never runs on a partly
    // accepted base.
    if (r.fatal() || !r.messages.empty()) return {};
    return doc;
}

// The load result is not examined here, unlike in document_ui(): messages about the demo base do
// not empty the document.
document document_demo() {
    document doc;
    charge_document(doc, chemin_donnees("atomes.ato"), chemin_donnees("base.equ"));
    return doc;
}

} // namespace kelvarin::test
