#include "DescriptionDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace modulino {

DescriptionDialog::DescriptionDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* lines = new QPlainTextEdit(text, this);
    lines->setObjectName(QStringLiteral("description"));
    lines->setReadOnly(true);
    lines->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    lines->setAccessibleName(title);
    // A piece's line stays one line, so that a reader's Down hears the next piece whole.
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines);
    layout->addWidget(buttons);
    resize(560, 360);
    lines->setFocus();
}

} // namespace modulino
