#pragma once

#include <QSet>
#include <QString>

class QMenu;
class QMenuBar;

namespace modulino {

// Gives every item of the menu bar and of each of its menus a mnemonic (Qt's '&') of its own
// among its neighbours, so that Alt+letter opens a menu and a letter chooses in it, whatever the
// language file calls them: the first plain letter (a to z) that starts a word and no neighbour
// has, else any such letter. A caption that brings its own '&' keeps it. The menu bar's letters
// leave out those that Alt+letter keys of the window already use (`windowKeys`).
void giveMnemonics(QMenuBar* bar, const QSet<QChar>& windowKeys = {});

// The caption with one mnemonic marked, the letter added to `taken`; unchanged when no letter is
// left or the caption has its own.
QString withMnemonic(const QString& caption, QSet<QChar>& taken);

// The caption as read: without the mnemonic's '&', "&&" as '&'.
QString withoutMnemonic(const QString& caption);

} // namespace modulino
