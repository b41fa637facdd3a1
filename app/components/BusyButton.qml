// A full-width brand button without an icon, showing the working indicator while busy.
import QtQuick
import Tandrel

BrandButton {
    expand: true
    iconName: ""
}
