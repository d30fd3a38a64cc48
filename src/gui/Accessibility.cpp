#include "Accessibility.h"

#include "Announcer.h"
#include "ClickFilter.h"
#include "ColourSwatch.h"
#include "OptionPictures.h"
#include "ShapeCombo.h"
#include "UpDownArrows.h"

#include <QAccessibleWidget>

namespace modulino {

namespace {

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDownArrows* arrows)
        : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return QString::number(units(held().position), 'f', 1);
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return units(held().position); }
    void setCurrentValue(const QVariant&) override {} // only the arrows move it
    QVariant maximumValue() const override { return units(held().max); }
    QVariant minimumValue() const override { return units(held().min); }
    QVariant minimumStepSize() const override { return units(1); }

private:
    static double units(int tenths) { return tenths / 10.0; }
    const UpDown& held() const { return static_cast<UpDownArrows*>(widget())->value(); }
};

class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(ColourSwatch* swatch)
        : QAccessibleWidget(swatch, QAccessible::Button) {
        addControllingSignal(QStringLiteral("pressed()"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        return static_cast<ColourSwatch*>(widget())->colourInWords();
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit static_cast<ColourSwatch*>(widget())->pressed();
    }
};

// Keeps its own name; Qt's combo box on Linux names itself after the text it shows, which the
// reader then hears twice and never learns what the list is for.
class ShapeComboAccessible : public QAccessibleWidget {
public:
    explicit ShapeComboAccessible(ShapeCombo* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return static_cast<ShapeCombo*>(widget())->shownText();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            static_cast<ShapeCombo*>(widget())->showPopup();
    }
};

// An option picture is a button: a press clicks it.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (auto* clicks = widget()->findChild<ClickFilter*>(); clicks && action == pressAction())
            emit clicks->clicked();
    }
};

// The status line speaks as a notification, its text as its name.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<Announcer*>(widget())->text();
        if (kind == QAccessible::Description)
            return widget()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* controlAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(UpDownArrows::staticMetaObject.className()))
        return new UpDownAccessible(static_cast<UpDownArrows*>(object));
    if (className == QLatin1String(ColourSwatch::staticMetaObject.className()))
        return new SwatchAccessible(static_cast<ColourSwatch*>(object));
    if (className == QLatin1String(ShapeCombo::staticMetaObject.className()))
        return new ShapeComboAccessible(static_cast<ShapeCombo*>(object));
    if (className == QLatin1String(CornerCube::staticMetaObject.className()) ||
        className == QLatin1String(AxisTripod::staticMetaObject.className()))
        return new PictureAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace modulino
