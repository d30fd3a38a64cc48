// The option panels: the corner of the scene, the point of view and the axis convention.

#include "TModulino.h"
#include "TModulinoParts.h"

#include "ClickFilter.h"
#include "OptionPictures.h"

#include <QLabel>
#include <QPushButton>

namespace modulino {

// A letter laid on an arm of an axis tripod.
QLabel* TModulino::letter(QWidget* parent, const char* name, QPoint place) {
    // A 16-pixel font on an opaque white background, so the letter covers the tripod arm under it.
    QLabel* text = label(parent, name, place.x(), place.y());
    text->setFont(pixelFont(font(), 16));
    text->setAutoFillBackground(true);
    QPalette white = text->palette();
    white.setColor(QPalette::Window, Qt::white);
    text->setPalette(white);
    return text;
}

void TModulino::buildOptionsArea() {
    // Names the image, gives it a spoken name and hint, places it and adds it to graphicControls,
    // then returns a new ClickFilter for onClick.
    const auto picture = [this](QWidget* image, const char* name, const QString& spoken,
                                QPoint place) {
        image->setObjectName(QLatin1String(name));
        image->setAccessibleName(spoken);
        image->setAccessibleDescription(core.state.texts.spoken.PictureHint);
        image->move(place);
        image->setToolTip(QStringLiteral("Click"));
        graphicControls.push_back(image);
        return new ClickFilter(image);
    };
    const auto onClick = [this](ClickFilter* clicks, auto handler) {
        connect(clicks, &ClickFilter::clicked, this, [this, handler] { run(handler); });
    };

    // Image1 and Image2 share one place; refreshOptions shows exactly one of them, by
    // BackCornerMode.
    Image1 = new CornerCube(CornerCube::Corner::Front, client);
    onClick(picture(Image1, "Image1", core.state.texts.spoken.Image1, {496, 352}),
            [this] { core.panels.Image1Click(); });
    Image2 = new CornerCube(CornerCube::Corner::Back, client);
    onClick(picture(Image2, "Image2", core.state.texts.spoken.Image2, {496, 352}),
            [this] { core.panels.Image2Click(); });

    // Starts showing "?" in a 47 by 37 box; clicks go to lbBodClick.
    lbBod = new LabelButton(client);
    lbBod->setObjectName(QStringLiteral("lbBod"));
    lbBod->setTextFormat(Qt::PlainText);
    lbBod->move(506, 400);
    graphicControls.push_back(lbBod);
    lbBod->setText(QStringLiteral("?"));
    lbBod->setAccessibleName(core.state.texts.spoken.lbBod);
    lbBod->setFont(pixelFont(font(), 19));
    lbBod->setFixedSize(47, 37);
    lbBod->setAlignment(Qt::AlignCenter);
    lbBod->setAutoFillBackground(true);
    onClick(new ClickFilter(lbBod), [this] { core.panels.lbBodClick(); });

    // The heading above the tripod at 592, 360; its text comes from applyCaptions.
    QLabel* axes = label(client, "Label14", 592, 344);
    axes->setFixedWidth(81);
    axes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Image3 = new AxisTripod(client);
    onClick(picture(Image3, "Image3", core.state.texts.spoken.Image3, {592, 360}),
            [this] { core.panels.Image3Click(); });
    // The letters take the clicks that fall on them; the tripod does not see them.
    lbUp = letter(client, "lbUp", QPoint(592, 360) + AxisTripod::UpLetter);
    // Each letter's place is the tripod's origin plus that arm's offset from AxisTripod; the
    // letters are created after the tripod, so they are stacked above it.
    lbRight = letter(client, "lbRight", QPoint(592, 360) + AxisTripod::RightLetter);
    lbFront = letter(client, "lbFront", QPoint(592, 360) + AxisTripod::FrontLetter);

    // Starts without text; applyCaptions fills it.
    bezvoleb = button("bezvoleb", {496, 446, 177, 24}, QString());
    connect(bezvoleb, &QPushButton::clicked, this,
            [this] { run([this] { core.panels.bezvolebClick(); }); });

    buildAxisPanel();

    // Created after the tripod, the letters and the axis panel, so it is stacked above the widgets
    // it overlaps.
    volby = new PanelButton(client);
    volby->setObjectName(QStringLiteral("volby"));
    volby->setFrameStyle(QFrame::Panel | QFrame::Raised);
    volby->setAutoFillBackground(true);
    volby->setGeometry(496, 344, 177, 126);
    // The caption covers the whole panel but lets mouse events through, so clicks reach volby's
    // ClickFilter; setCaption finds it by the name "caption".
    auto* caption = new QLabel(volby);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(volby->rect());
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    onClick(new ClickFilter(volby), [this] { core.panels.volbyClick(); });
}

// The pop-up panel with one tripod per axis convention; the tag of each is its convention.
void TModulino::buildAxisPanel() {
    poloha = new QFrame(client);
    poloha->setObjectName(QStringLiteral("poloha"));
    poloha->setFrameStyle(QFrame::Panel | QFrame::Raised);
    poloha->setAutoFillBackground(true);
    poloha->setGeometry(282, 344, 306, 105);
    poloha->setAccessibleName(core.state.texts.spoken.poloha);

    struct Convention {
        const char* frame;
        const char* picture;
        const char* up;
        const char* right;
        const char* front;
        const char* spoken;
    };
    static constexpr Convention conventions[] = {
        {"ShXYZ", "ImXYZ", "Label17", "Label21", "Label18", "xyz"},
        {"ShXZY", "ImXZY", "Label19", "Label22", "Label15", "xzy"},
        {"ShYZX", "ImYZX", "Label20", "Label16", "Label23", "yzx"},
    };
    // Tag t is drawn at x = 17 + 96·t (17, 113, 209), its frame one pixel up and left of the
    // tripod.
    for (int tag = 0; tag < 3; ++tag) {
        const Convention& names = conventions[tag];
        const QPoint place(17 + 96 * tag, 11);
        auto* frame = new AxisFrame(poloha);
        frame->setObjectName(QLatin1String(names.frame));
        frame->move(place - QPoint(1, 1));
        // Indexed by tag, so refreshOptions can show only the frame of the current convention.
        axisFrames[std::size_t(tag)] = frame;

        auto* tripod = new AxisTripod(poloha);
        tripod->setObjectName(QLatin1String(names.picture));
        tripod->setAccessibleName(QLatin1String(names.spoken));
        tripod->setAccessibleDescription(core.state.texts.spoken.PictureHint);
        tripod->move(place);
        tripod->setToolTip(QStringLiteral("Click"));
        tripod->setMouseTracking(true);
        auto* clicks = new ClickFilter(tripod);
        connect(clicks, &ClickFilter::pointerMoved, this,
                [this, tag] { run([this, tag] { core.panels.ImYZXMouseMove(tag); }); });
        // The tripod and its three letters share this handler, so a click on any of them picks
        // tag.
        const auto choose = [this, tag] {
            run([this, tag] { core.panels.ImXYZClick(tag); });
        };
        connect(clicks, &ClickFilter::clicked, this, choose);

        // Each tripod shows its own convention's letters, not those of the current one.
        const AxisLetters letters = axisLetters(tag);
        const std::pair<const char*, QPoint> labels[] = {
            {names.up, AxisTripod::UpLetter},
            {names.right, AxisTripod::RightLetter},
            {names.front, AxisTripod::FrontLetter},
        };
        const QString texts[] = {letters.up, letters.right, letters.front};
        for (int i = 0; i < 3; ++i) {
            QLabel* text = letter(poloha, labels[i].first, place + labels[i].second);
            setLabelText(text, texts[i]);
            connect(new ClickFilter(text), &ClickFilter::clicked, this, choose);
        }
    }
}

void TModulino::refreshOptions() {
    const EditorState& s = core.state;
    volby->setVisible(s.volbyVisible);
    Image1->setVisible(!s.BackCornerMode);
    Image2->setVisible(s.BackCornerMode);
    lbBod->setVisible(s.lbBodVisible);
    // The tooltip is cleared while Image3HintOn is false.
    Image3->setToolTip(s.Image3HintOn ? QStringLiteral("Click") : QString());
    const AxisLetters letters = axisLetters(s.AxisOrder);
    setLabelText(lbUp, letters.up);
    setLabelText(lbRight, letters.right);
    setLabelText(lbFront, letters.front);
    for (int tag = 0; tag < 3; ++tag)
        axisFrames[std::size_t(tag)]->setVisible(tag == s.AxisOrder);
    poloha->setVisible(s.polohaVisible);
}

} // namespace modulino
