/*
 * Shows the part kinds in a read-only six-column table, with the total number of pieces below. The
 * save buttons call the given function with false for CSV and true for HTML. A double-click on a
 * row emits that kind's rows and closes the dialog as accepted.
 */
#include "PartsListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace modulino {

namespace {

// Cells can be selected but not edited, and their text is always centred vertically.
QTableWidgetItem* item(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setTextAlignment(alignment | Qt::AlignVCenter);
    return cell;
}

} // namespace

PartsListDialog::PartsListDialog(std::vector<PartKind> kinds, const PartsListTexts& texts,
                                 std::function<void(bool html)> save, QWidget* parent)
    : QDialog(parent)
    , kinds(std::move(kinds)) {
    setObjectName(QStringLiteral("PartsListDialog"));
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("kinds"));
    layout->addWidget(table);
    fill(texts);
    int total = 0;
    // The total counts pieces, each kind adding the size of its rows. this->kinds is needed here
    // because the parameter of the same name was moved from.
    for (const PartKind& kind : this->kinds)
        total += int(kind.rows.size());
    auto* sum = new QLabel(QStringLiteral("%1: %2").arg(texts.total, QString::number(total)), this);
    sum->setObjectName(QStringLiteral("total"));
    layout->addWidget(sum);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* csv = buttons->addButton(texts.saveCsv, QDialogButtonBox::ActionRole);
    QPushButton* html = buttons->addButton(texts.saveHtml, QDialogButtonBox::ActionRole);
    csv->setObjectName(QStringLiteral("saveCsv"));
    html->setObjectName(QStringLiteral("saveHtml"));
    // save is copied into each lambda, so it outlives the constructor.
    connect(csv, &QPushButton::clicked, this, [save] { save(false); });
    connect(html, &QPushButton::clicked, this, [save] { save(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // fill sets row n from kinds[n] and no sorting is turned on, so the clicked row index picks
    // the kind.
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        emit kindChosen(this->kinds[std::size_t(row)].rows);
        accept();
    });
    resize(520, 420);
}

void PartsListDialog::fill(const PartsListTexts& texts) {
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({texts.colour, texts.shape, QStringLiteral("rx"),
                                      QStringLiteral("ry"), QStringLiteral("rz"), texts.count});
    table->setRowCount(int(kinds.size()));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(kinds.size()); ++row) {
        const PartKind& kind = kinds[std::size_t(row)];
        QTableWidgetItem* swatch = item(QStringLiteral("%1 (%2)").arg(
            colourName(kind.colour, texts.colourNames), colourHexText(kind.colour)));
        // The background is the kind's colour itself; the text turns white when that colour's gray
        // level is below 128 and black otherwise, so it stays readable.
        swatch->setBackground(QColor::fromString(colourHexText(kind.colour)));
        swatch->setForeground(
            qGray(QColor::fromString(colourHexText(kind.colour)).rgb()) < 128 ? Qt::white : Qt::black);
        table->setItem(row, 0, swatch);
        table->setItem(row, 1, item(kind.shape));
        for (int axis = 0; axis < 3; ++axis)
            table->setItem(row, 2 + axis, item(kind.sizes[std::size_t(axis)], Qt::AlignRight));
        table->setItem(row, 5, item(QString::number(kind.rows.size()), Qt::AlignRight));
    }
    // Resizing after the filling fits each column to its widest cell.
    table->resizeColumnsToContents();
}

} // namespace modulino
