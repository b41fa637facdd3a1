// The frame of the sign-in style public pages: a header row (back to the welcome page, and the
// brand mark on windows that are not expanded), the title, the subtitle and the page's form,
// centred in a scrolling column; expanded windows show the gradient brand panel beside it.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

Item {
    id: frame

    property string title
    property string subtitle
    property real maxContentWidth: 460
    property bool showBack: true
    property string panelHeadline: "Mentorship that fits around your studies and your work."
    property string panelText: "Students and young innovators in Velmar meet technology and business professionals for one-on-one video sessions."
    // Set by the navigator when the frame is a page of its own.
    property string pageKey
    property string pageMotion: "tab"

    // The height of the form's passing messages (a refusal banner): the form is centred
    // without them, so that one appearing grows the page downwards instead of moving it.
    property real messageHeight: 0
    // The form; each item is stretched to the content width.
    default property alias form: formSlot.data

    function goBack() {
        AppScope.router.back(Paths.landing())
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    BrandPanel {
        id: panel
        objectName: "brandPanel"
        visible: Theme.isWide
        x: Theme.dims.gap
        y: Theme.dims.gap
        width: visible ? (frame.width - 2 * Theme.dims.gap) * 5 / 11 : 0
        height: Math.max(0, frame.height - 2 * Theme.dims.gap)
        headline: frame.panelHeadline
        text: frame.panelText
    }

    Flickable {
        id: formSide
        objectName: "formSide"
        x: panel.visible ? panel.x + panel.width : 0
        y: panel.visible ? Theme.dims.gap : 0
        width: panel.visible ? frame.width - x - Theme.dims.gap : frame.width
        height: panel.visible ? Math.max(0, frame.height - 2 * Theme.dims.gap) : frame.height
        clip: true
        contentWidth: width
        // Short forms stand in the middle; tall ones scroll from the top.
        contentHeight: Math.max(height, content.implicitHeight + 16 + 48)
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AppScrollBar { }

        Column {
            id: content
            objectName: "formContent"
            width: Math.max(0, Math.min(frame.maxContentWidth, formSide.width - 2 * Theme.dims.pagePadding))
            x: (formSide.width - width) / 2
            y: 16 + Math.max(0, (formSide.height - (implicitHeight - frame.messageHeight + 16 + 48)) / 2)

            RowLayout {
                objectName: "frameHeader"
                width: parent.width
                spacing: 0

                AppIconButton {
                    objectName: "backButton"
                    visible: frame.showBack
                    iconName: "arrow_back"
                    iconColor: Theme.scheme.onSurface
                    tooltip: "Back to welcome"
                    // Drawn 12 px to the left so the arrow lines up with the title.
                    transform: Translate { x: -12 }
                    onClicked: frame.goBack()
                }
                Item {
                    objectName: "backGap"
                    visible: !frame.showBack
                    implicitWidth: 0
                    implicitHeight: 48
                }
                Item {
                    Layout.fillWidth: true
                }
                BrandMark {
                    objectName: "headerBrandMark"
                    visible: !Theme.isWide
                    size: 32
                    wordMark: true
                }
            }

            // The room around the title and subtitle is their own padding.
            AppText {
                objectName: "frameTitle"
                width: parent.width
                topPadding: Theme.isCompact ? Theme.spacing.large : Theme.spacing.wide
                bottomPadding: Theme.spacing.small
                text: frame.title
                textStyle: Theme.type.headlineMedium
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            AppText {
                objectName: "frameSubtitle"
                width: parent.width
                bottomPadding: Theme.isCompact ? Theme.spacing.wide : Theme.spacing.section
                text: frame.subtitle
                textStyle: Theme.type.bodyLarge
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
            }

            Column {
                id: formSlot
                objectName: "formSlot"
                width: parent.width

                function stretch() {
                    for (let i = 0; i < children.length; ++i) children[i].width = width
                }
                onChildrenChanged: stretch()
                onWidthChanged: stretch()
            }
        }
    }
    FocusInView { flickable: formSide }

    // The gradient panel of expanded windows: the brand, the headline and text, what the
    // programme offers, and whose programme it is, spread over the panel's height.
    component BrandPanel: GradientBox {
        id: brandPanel

        property string headline
        property string text

        readonly property font panelFont: Theme.fontFor(Theme.type.bodyLarge, -1, 16)
        readonly property real panelLineHeight: Math.round(16 * Theme.type.bodyLarge.lineHeight)

        radius: 28
        diagonal: true
        startColor: Theme.palette.heroGradient.start
        endColor: Theme.palette.heroGradient.end

        Flickable {
            id: panelScroll
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: panelColumn.height + 128
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: panelColumn
                x: 64
                y: 64
                width: Math.max(0, panelScroll.width - 128)
                height: Math.max(implicitHeight, panelScroll.height - 128)
                spacing: 0

                Row {
                    objectName: "panelBrand"
                    spacing: Theme.spacing.medium
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Tandrel by Quorvane"

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        height: 48
                        radius: 16
                        color: "#FFFFFF"
                        Accessible.ignored: true

                        BrandMark {
                            anchors.centerIn: parent
                            size: 32
                            Accessible.ignored: true
                        }
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Tandrel"
                        textStyle: Theme.type.titleLarge
                        color: Theme.palette.onGradient
                        Accessible.ignored: true
                    }
                }

                Item {
                    Layout.fillHeight: true
                }

                AppText {
                    objectName: "panelHeadline"
                    Layout.fillWidth: true
                    text: brandPanel.headline
                    textStyle: Theme.type.headlineLarge
                    color: Theme.palette.onGradient
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignTop
                }
                AppText {
                    objectName: "panelText"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacing.large
                    text: brandPanel.text
                    font: brandPanel.panelFont
                    lineHeight: brandPanel.panelLineHeight
                    color: Theme.palette.onGradientMuted
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignTop
                }

                Item {
                    implicitHeight: 24
                }

                Repeater {
                    model: [
                        { icon: "explore", text: "Find a mentor by interest" },
                        { icon: "event_available", text: "Request one of their open times" },
                        { icon: "videocam", text: "Meet on video, right in the app" }
                    ]

                    RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacing.medium
                        spacing: Theme.spacing.medium

                        Icon {
                            name: modelData.icon
                            filled: true
                            size: 22
                            color: Theme.palette.onGradient
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.text
                            font: brandPanel.panelFont
                            lineHeight: brandPanel.panelLineHeight
                            color: Theme.palette.onGradient
                            wrapMode: Text.Wrap
                        }
                    }
                }

                Item {
                    Layout.fillHeight: true
                }

                AppText {
                    objectName: "panelFooter"
                    Layout.fillWidth: true
                    text: "A Quorvane programme"
                    font: Theme.fontFor(Theme.type.bodyLarge, 600, 16)
                    lineHeight: brandPanel.panelLineHeight
                    color: Theme.palette.onGradientMuted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
