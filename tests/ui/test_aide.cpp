// The user guide: F1 in the main window opens it in a window of the program, its pictures load
// from the resources and its links move inside it.

#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "ui/aide.hpp"
#include "ui/fenetre_principale.hpp"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

namespace kelvarin::test_aide {

namespace {

QList<ui::fenetre_guide*> guides_ouverts() {
    QList<ui::fenetre_guide*> guides;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<ui::fenetre_guide*>(w); g && g->isVisible()) guides << g;
    return guides;
}

// Every image and every link of the guide's document.
void parcourt(const QTextDocument& document, QStringList& images, QStringList& liens) {
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next())
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) images << format.toImageFormat().name();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) liens << format.anchorHref();
        }
}

} // namespace

class TestAide : public QObject {
    Q_OBJECT

  private slots:
    void f1_ouvre_le_guide_et_ses_liens_menent_dans_le_guide() {
        ui::TForm1 fenetre(test::document_ui());
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

        // The menu "Aide" holds the guide, with F1.
        auto* menu = fenetre.menuBar()->findChild<QMenu*>(QStringLiteral("MenuAide"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Aide"));
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("MenuItemGuide")) action = a;
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Guide de l'utilisateur"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F1));

        QTest::keyClick(&fenetre, Qt::Key_F1);
        QTRY_COMPARE(guides_ouverts().size(), 1);
        ui::fenetre_guide* guide = guides_ouverts().first();
        QCOMPARE(guide->windowTitle(), QStringLiteral("Guide de l'utilisateur"));
        QTextBrowser& navigateur = guide->navigateur();
        QCOMPARE(navigateur.source(), ui::adresse_guide());
        QVERIFY(navigateur.toPlainText().contains(QStringLiteral("Guide de l'utilisateur")));

        // F1 again raises the same window rather than opening a second one.
        QTest::keyClick(&fenetre, Qt::Key_F1);
        QCOMPARE(guides_ouverts().size(), 1);
        // Beside the main window, not over it.
        QVERIFY(!guide->frameGeometry().intersects(fenetre.frameGeometry()) ||
                guide->width() + fenetre.frameGeometry().width() >
                    guide->screen()->availableGeometry().width());

        QStringList images, liens;
        parcourt(*navigateur.document(), images, liens);
        QVERIFY(!images.isEmpty());
        for (const QString& image : images) {
            const QVariant ressource = navigateur.document()->resource(
                QTextDocument::ImageResource, navigateur.source().resolved(QUrl(image)));
            QVERIFY2(ressource.isValid() && !ressource.value<QImage>().isNull(), qPrintable(image));
        }
        // Every link names a place of the guide that exists.
        QVERIFY(!liens.isEmpty());
        const QString html = navigateur.toHtml();
        for (const QString& lien : liens) {
            QVERIFY2(lien.startsWith(QLatin1Char('#')), qPrintable(lien));
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(lien.mid(1))),
                     qPrintable(lien));
        }

        // A user following the first link with the keyboard: Tab selects it, Return follows it.
        navigateur.setFocus();
        navigateur.verticalScrollBar()->setValue(0);
        QTest::keyClick(navigateur.viewport(), Qt::Key_Tab);
        QTest::keyClick(navigateur.viewport(), Qt::Key_Return);
        QTRY_COMPARE(navigateur.source().fragment(), liens.first().mid(1));
        QCOMPARE(navigateur.source().adjusted(QUrl::RemoveFragment), ui::adresse_guide());
        QTRY_VERIFY(navigateur.verticalScrollBar()->value() > 0);
    }

    // Escape or Ctrl+W closes the guide, as it would a dialog or a document window.
    void le_clavier_ferme_le_guide() {
        for (const QKeySequence& touches :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            ui::TForm1 fenetre(test::document_ui());
            fenetre.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
            QTest::keyClick(&fenetre, Qt::Key_F1);
            QTRY_COMPARE(guides_ouverts().size(), 1);
            ui::fenetre_guide* guide = guides_ouverts().first();
            // The offscreen platform leaves the main window active: as a window manager would.
            QApplication::setActiveWindow(guide);
            QVERIFY(QTest::qWaitForWindowActive(guide));
            QTest::keySequence(&guide->navigateur(), touches);
            QTRY_COMPARE(guides_ouverts().size(), 0);
            QVERIFY(fenetre.isVisible());
        }
    }
};

KELVARIN_SUITE_QT(TestAide)

} // namespace kelvarin::test_aide

#include "test_aide.moc"
