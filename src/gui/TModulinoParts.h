#pragma once

// What the window's files share: running a handler, and the help panel's place, labels and fonts.

#include "TModulino.h"

#include "PieceTableView.h"

#include <QFont>
#include <QLabel>
#include <exception>

namespace modulino {

inline constexpr QPoint HelpPlace{18, 296};

// A label keeps its place and takes the size of its text, as an auto-sizing label does.
inline void setLabelText(QLabel* label, const QString& text) {
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}

inline QFont pixelFont(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

template <typename Handler> void TModulino::run(Handler&& handler) {
    const OneUtterance speech(*this); // the value taken and the command's result, said as one
    SGDilky->finishTyping();          // a value being typed is taken before anything else happens
    runWhileTyping(std::forward<Handler>(handler));
}

template <typename Handler> void TModulino::runWhileTyping(Handler&& handler) {
    core.announcing.before();
    try {
        handler();
    } catch (const std::exception& failure) {
        core.dialogs.errorReport(QString::fromLocal8Bit(failure.what()));
    }
    core.recovery.update();
    refresh();
    announce(core.announcing.after());
    announceStanding();
}

} // namespace modulino
