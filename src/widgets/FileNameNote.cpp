#include "FileNameNote.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace modulino {

namespace {

// The bytes of the name the dialog would take, its default suffix included.
qsizetype nameBytes(const QFileDialog& dialog, const QString& typed) {
    QString name = typed.section(QLatin1Char('/'), -1);
    if (!dialog.defaultSuffix().isEmpty() && !name.contains(QLatin1Char('.')))
        name += QLatin1Char('.') + dialog.defaultSuffix();
    return QFile::encodeName(name).size();
}

} // namespace

QLabel* noteLongFileNames(QFileDialog& dialog, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!edit || !grid)
        return nullptr; // the desktop's own dialog says it in its own way
    auto* note = new QLabel(&dialog);
    note->setWordWrap(true);
    note->hide();
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(edit, &QLineEdit::textChanged, note,
                     [&dialog, note, text](const QString& typed) {
                         const qsizetype bytes = nameBytes(dialog, typed);
                         note->setText(text.arg(bytes).arg(LongestFileName));
                         note->setVisible(bytes > LongestFileName);
                     });
    return note;
}

} // namespace modulino
