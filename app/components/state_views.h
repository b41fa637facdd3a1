// The shared placeholders and messages: the banner tones with their colours and icons, and
// the fixed texts of the loading, empty and error views, for QML as the `StateViews` singleton.
#pragma once

#include "enum_table.h"
#include "theme/app_palette.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

enum class BannerTone { info, success, warning, danger };

template<> struct EnumTable<BannerTone>
{
    static constexpr std::string_view typeName = "BannerTone";
    static constexpr std::array<EnumEntry<BannerTone>, 4> entries { {
        { BannerTone::info, "info", "info" },
        { BannerTone::success, "success", "success" },
        { BannerTone::warning, "warning", "warning" },
        { BannerTone::danger, "danger", "danger" },
    } };
};

// The palette's tone pair of a banner tone.
TonePair bannerTonePair(BannerTone tone, const AppPalette &palette);
// The Material rounded icon of a banner tone.
QString bannerToneIcon(BannerTone tone);

class StateViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString loadingLabel READ loadingLabel CONSTANT)
public:
    using QObject::QObject;

    static QString errorTitle() { return QStringLiteral("We could not load this"); }
    static QString retryLabel() { return QStringLiteral("Retry"); }
    static QString loadingLabel() { return QStringLiteral("Loading"); }

    // By the tone's name ("info", "success", "warning", "danger"); an unknown name is a
    // programming error, warned about and shown as info.
    Q_INVOKABLE TonePair toneColors(const QString &tone, const AppPalette &palette) const;
    Q_INVOKABLE QString toneIcon(const QString &tone) const;
    // "BannerTone.warning".
    Q_INVOKABLE QString toneText(const QString &tone) const;

private:
    static BannerTone toneOf(const QString &name);
};
