/*
 * Keeps the chosen shape and colour, the sizes to give each shape, and the recently used colours
 * shown after the kit colours. `heard` takes each closed history step: the sizes of pieces it made
 * or resized become the sizes for their shape, and colours typed into the colour column count as
 * used. `uses` is a running counter that stamps each use, so that the recent slot used longest ago
 * is the one replaced.
 */
#include "scene/Palette.h"

#include "base/Hundredths.h"
#include "base/Numbers.h"

#include <algorithm>

namespace modulino {

std::array<Palette::Sizes, Palette::ShapeCount> Palette::defaultBrush() {
    std::array<Sizes, ShapeCount> sizes;
    // Every shape starts with the sizes "1", "1", "1".
    sizes.fill({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    return sizes;
}

void Palette::chooseShape(int k) {
    // A shape index out of range is ignored.
    if (k >= 0 && k < ShapeCount)
        chosenShape = k;
}

void Palette::chooseColour(Colour colour) {
    // Only the low 24 bits of the colour are kept.
    chosenColour = colour & 0xffffff;
    used(chosenColour);
}

// A swatch stays where it is, so that the one just clicked is there the next time.
void Palette::used(Colour colour) {
    // Kit colours never enter the recent list.
    if (std::ranges::find(KitColours, colour) != KitColours.end())
        return;
    ++uses;
    // A colour already listed only gets a new stamp in its slot; a new one is appended while fewer
    // than RecentCount are listed, and otherwise replaces the entry with the smallest stamp.
    if (const auto seen = std::ranges::find(recent, colour, &Recent::colour); seen != recent.end())
        seen->used = uses;
    else if (recent.size() < std::size_t(RecentCount))
        recent.push_back({colour, uses});
    else
        *std::ranges::min_element(recent, {}, &Recent::used) = {colour, uses};
}

std::vector<Colour> Palette::swatches() const {
    // The kit colours come first, then the recent ones in slot order.
    std::vector<Colour> all(KitColours.begin(), KitColours.end());
    for (const Recent& each : recent)
        all.push_back(each.colour);
    return all;
}

namespace {

// The rows a step made or resized, in the order it did, the last made of each shape enough.
std::vector<int> madeOrResized(const HistoryStep& step) {
    std::vector<int> rows;
    for (const TableChange& change : step.changes) {
        if (const auto* cell = std::get_if<CellChanged>(&change)) {
            // Only changes in the columns from RxColumn to RzColumn count as resizing.
            if (cell->column >= PieceTable::RxColumn && cell->column <= PieceTable::RzColumn)
                rows.push_back(cell->row);
        } else if (const auto* inserted = std::get_if<RowInserted>(&change)) {
            rows.push_back(inserted->row);
        } else if (const auto* appended = std::get_if<RowsAppended>(&change)) {
            // A paste of many: the last few stand for all of them.
            const int first = std::max(appended->first, appended->first + appended->count - 64);
            // For example, first 100 and count 1000 give rows 1036 to 1099.
            for (int row = first; row < appended->first + appended->count; ++row)
                rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

void Palette::heard(const HistoryStep& step, const PieceTable& table, const TextTables& texts) {
    for (int row : madeOrResized(step)) {
        // A row listed here may have been removed by a later change in the same step.
        if (!table.isPieceRow(row))
            continue;
        // The sizes are read from the table as it stands now, not from the change, so the final
        // text of the step counts.
        Sizes sizes{table.cell(PieceTable::RxColumn, row), table.cell(PieceTable::RyColumn, row),
                    table.cell(PieceTable::RzColumn, row)};
        // Sizes that are no lengths are not worth repeating.
        if (!std::ranges::all_of(sizes, [](const QString& size) {
                // A size of zero, a negative size or an unreadable size rejects the whole row.
                const auto hundredths = hundredthsOf(size);
                return hundredths && *hundredths > 0;
            }))
            continue;
        const QString& shape = table.cell(PieceTable::ShapeColumn, row);
        // Later rows overwrite earlier ones, so the last piece of each shape in the step decides
        // its sizes.
        for (int k = 0; k < ShapeCount; ++k)
            if (shape == texts.shapeName(k))
                brush[std::size_t(k)] = sizes;
    }
    // Each colour cell change is taken in order, so the last one gets the newest stamp; texts that
    // are not integers are skipped.
    for (const TableChange& change : step.changes)
        if (const auto* cell = std::get_if<CellChanged>(&change);
            cell && cell->column == PieceTable::ColourColumn)
            if (const auto colour = parseInteger(cell->after))
                used(Colour(*colour) & 0xffffff);
}

} // namespace modulino
