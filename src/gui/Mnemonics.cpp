/*
 * Marks mnemonics in menu captions. The menu bar first collects the letters its own '&' captions
 * mark, plus the window's keys. Each unmarked caption then takes the first free letter. Each
 * submenu repeats this with a fresh set for its own items.
 */
#include "Mnemonics.h"

#include <QMenu>
#include <QMenuBar>

namespace modulino {

namespace {

// The letter an Alt+letter types on any keyboard: a to z, nothing else.
QChar plainLetter(QChar c) {
    const QChar lower = c.toLower();
    // Accented and non-Latin letters give null, so they are never chosen.
    return lower >= u'a' && lower <= u'z' ? lower : QChar();
}

// The letter the caption's own '&' marks, or none ("&&" is a plain '&').
QChar ownMnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        // Skips the second '&' of "&&" so it is not read as a marker.
        ++i;
    }
    return {};
}

void giveMenuMnemonics(QMenu* menu) {
    QSet<QChar> taken;
    for (QAction* item : menu->actions())
        if (const QChar own = ownMnemonic(item->text()); !own.isNull())
            taken.insert(own);
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        item->setText(withMnemonic(item->text(), taken));
        if (QMenu* sub = item->menu())
            giveMenuMnemonics(sub);
    }
}

} // namespace

QString withMnemonic(const QString& caption, QSet<QChar>& taken) {
    if (caption.contains(u'&'))
        return caption;
    // Two passes: word starts first, then any letter. With 'n' taken, "Nový soubor" becomes "Nový
    // &soubor" in the first pass.
    for (const bool wordStartsOnly : {true, false})
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar letter = plainLetter(caption[i]);
            const bool startsWord = i == 0 || !caption[i - 1].isLetterOrNumber();
            if (letter.isNull() || taken.contains(letter) || (wordStartsOnly && !startsWord))
                continue;
            taken.insert(letter);
            return caption.left(i) + u'&' + caption.mid(i);
        }
    return caption;
}

QString withoutMnemonic(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A '&' skips to the next character, so "&&" keeps one '&', and a trailing '&' stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

void giveMnemonics(QMenuBar* bar, const QSet<QChar>& windowKeys) {
    QSet<QChar> taken = windowKeys;
    for (QAction* item : bar->actions())
        if (const QChar own = ownMnemonic(item->text()); !own.isNull())
            taken.insert(own);
    for (QAction* item : bar->actions()) {
        item->setText(withMnemonic(item->text(), taken));
        if (QMenu* sub = item->menu())
            giveMenuMnemonics(sub);
    }
}

} // namespace modulino
