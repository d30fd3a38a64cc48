// The texts of the language file on the window's controls.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "ShapeCombo.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace modulino {

namespace {

// Pairs an object name with a pointer to the Captions member holding that control's text;
// applyCaptions looks each name up among the window's children and reads the text through the
// pointer.
struct CaptionTarget {
    const char* control;
    // A pointer to a member, so the one constant table serves whatever Captions object is current;
    // it is read as captions.*text.
    QString Captions::*text;
};

// The controls whose captions the language file may replace.
constexpr CaptionTarget CaptionTargets[] = {
    {"bezvoleb", &Captions::bezvoleb},
    {"CBovl", &Captions::CBovl},
    {"CBSkryt", &Captions::CBSkryt},
    {"Del", &Captions::Del},
    {"Dlekmodulino1", &Captions::Dlekmodulino1},
    {"Duplikovat1", &Captions::Duplikovat1},
    {"Exportovat1", &Captions::Exportovat1},
    {"NavodKeStavbe1", &Captions::NavodKeStavbe1},
    {"Konec1", &Captions::Konec1},
    {"Kopirovat1", &Captions::Kopirovat1},
    {"Label1", &Captions::Label1},
    {"Label10", &Captions::Label10},
    {"Label11", &Captions::Label11},
    {"Label12", &Captions::Label12},
    {"Label13", &Captions::Label13},
    {"Label14", &Captions::Label14},
    {"Label24", &Captions::Label24},
    {"Label3", &Captions::Label3},
    {"Label4", &Captions::Label4},
    {"Label5", &Captions::Label5},
    {"Label6", &Captions::Label6},
    {"Label7", &Captions::Label7},
    {"Label8", &Captions::Label8},
    {"Label9", &Captions::Label9},
    {"Nahled", &Captions::Nahled},
    {"NahledSleduje1", &Captions::NahledSleduje1},
    {"Nast1", &Captions::Nast1},
    {"Nov1", &Captions::Nov1},
    {"Npovda1", &Captions::Npovda1},
    {"Pidat1", &Captions::Pidat1},
    {"Pole1", &Captions::Pole1},
    {"Pripojit1", &Captions::Pripojit1},
    {"Preview1", &Captions::Preview1},
    {"Pridej", &Captions::Pridej},
    {"Scna1", &Captions::Scna1},
    {"SeznamDilku1", &Captions::SeznamDilku1},
    {"Smazat1", &Captions::Smazat1},
    {"Uloit1", &Captions::Uloit1},
    {"UkazatDilek1", &Captions::UkazatDilek1},
    {"Uloitjako1", &Captions::Uloitjako1},
    {"Upravy1", &Captions::Upravy1},
    {"Vlozit1", &Captions::Vlozit1},
    {"volby", &Captions::volby},
    {"VybratBarvu1", &Captions::VybratBarvu1},
    {"VybratTvar1", &Captions::VybratTvar1},
    {"VybratVse1", &Captions::VybratVse1},
    {"Vyjmout1", &Captions::Vyjmout1},
    {"Zobrazit1", &Captions::Zobrazit1},
    {"Zobrazituloenou1", &Captions::Zobrazituloenou1},
    {"Zpet1", &Captions::Zpet1},
    {"Znovu1", &Captions::Znovu1},
};

// Takes the first cast that succeeds. QLabel derives from QFrame, so the label test must come
// before the frame test, or a label would be handled as a panel. A null control, where no child
// has the name, fails every cast and is left alone.
void setCaption(QObject* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        setLabelText(label, text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* panel = qobject_cast<QFrame*>(control)) {
        // Any QFrame that reaches here must own a QLabel named "caption", as the volby panel built
        // in buildOptionsArea does; findChild's result is used without a check.
        panel->findChild<QLabel*>(QStringLiteral("caption"))->setText(text);
        // The panel also gets the text as its accessible name, so it is spoken with the words it
        // shows.
        panel->setAccessibleName(text);
    } else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
}

} // namespace

// Run this only once the controls in CaptionTargets exist, or their entries find no child and stay
// as built; the window title and PHelp's accessible name come from captions outside the table.
void TModulino::applyCaptions() {
    const Captions& captions = core.state.captions;
    setWindowTitle(captions.Modulino);
    PHelp->setAccessibleName(captions.Label8);
    for (const CaptionTarget& target : CaptionTargets)
        setCaption(findChild<QObject*>(QLatin1String(target.control)), captions.*target.text);
    // Clearing first keeps repeated calls from appending a second copy of the shape names.
    Tvar->clear();
    Tvar->addItems(core.state.Tvar.items);
}

} // namespace modulino
