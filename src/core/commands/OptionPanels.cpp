/*
 * Click handlers that set the editor's shared state: the help panel, the options panel, the
 * reference corner with its matching prototype, and the axis convention. The handlers that change
 * the corner, the prototype or the axes each hold a History::Step while they run.
 */
#include "commands/OptionPanels.h"

#include "scene/EditorState.h"

namespace modulino {

OptionPanels::OptionPanels(EditorState& state)
    : s(state) {}

void OptionPanels::Npovda1Click() {
    s.PHelpVisible = true;
}

void OptionPanels::BitBtn1Click() {
    s.PHelpVisible = false;
}

void OptionPanels::volbyClick() {
    s.volbyVisible = false;
}

void OptionPanels::bezvolebClick() {
    s.volbyVisible = true;
}

void OptionPanels::Image1Click() {
    // The back corner pairs with zalohan and the other corner with zaloha, the same pairing
    // lbBodClick uses.
    const History::Step step(s.history);
    s.BackCornerMode = true;
    s.prototyp = s.zalohan;
}

void OptionPanels::Image2Click() {
    const History::Step step(s.history);
    s.BackCornerMode = false;
    s.prototyp = s.zaloha;
}

void OptionPanels::lbBodClick() {
    const History::Step step(s.history);
    s.lbBodVisible = false;
    s.prototyp = s.BackCornerMode ? s.zalohan : s.zaloha;
}

void OptionPanels::Image3Click() {
    if (s.polohaVisible)
        return;
    s.polohaVisible = true;
    s.Image3HintOn = false;
}

void OptionPanels::ImXYZClick(int tag) {
    const History::Step step(s.history, MergeKey::axisConvention());
    chooseConvention(tag);
    s.polohaVisible = false;
    s.Image3HintOn = true;
}

// Uses the same merge key as ImXYZClick but leaves the picker and hint as they are.
void OptionPanels::ImYZXMouseMove(int tag) {
    const History::Step step(s.history, MergeKey::axisConvention());
    chooseConvention(tag);
}

// The frame shown and the letters on the tripod follow AxisOrder.
void OptionPanels::chooseConvention(int tag) {
    // A tag outside 0 to 2 leaves AxisOrder unchanged.
    if (tag >= 0 && tag <= 2)
        s.AxisOrder = tag;
}

} // namespace modulino
