// The session parts of the homes and lists: the next-session card live and later, session
// tiles wide and narrow, and the join button open and not yet open.
import QtQuick
import Tandrel
import TandrelGallery
import ".."

Column {
    id: section
    spacing: Theme.spacing.wide

    function at(minutes) { return new Date(Date.now() + minutes * 60000) }
    // A start of null is none.
    function view(id, status, start, unread, note) {
        return SessionSamples.session(id, status, start || new Date(NaN), unread, note)
    }

    GalleryGroup {
        width: section.width
        title: "Next session"
        Exhibit { width: section.width; fill: true; caption: "live, wide"
            NextSessionCard { width: Math.min(section.width, 1000); view: section.view("a", "confirmed", section.at(-5), 0, "") } }
        Exhibit { width: section.width; fill: true; caption: "tomorrow, narrow"
            NextSessionCard { width: 520; view: section.view("b", "confirmed", section.at(60 * 20), 0, "") } }
    }
    GalleryGroup {
        width: section.width
        title: "Tiles"
        Exhibit { width: section.width; fill: true; caption: "grid of tiles"
            CardGrid { width: Math.min(section.width, 1000); minTileWidth: 300; maxColumns: 2
                SessionTile { view: section.view("c", "confirmed", section.at(60), 3, "I would like advice on moving into data science and on building a portfolio that shows it."); showNote: true }
                SessionTile { view: section.view("d", "pending", null, 0, ""); forViewer: false }
                SessionTile { view: section.view("e", "inProgress", section.at(-10), 1, "")
                    AppButton { text: "Open chat"; kind: "tonal" } }
            } }
        Exhibit { width: section.width; fill: true; caption: "narrow grid"
            CardGrid { width: 470; maxColumns: 1
                SessionTile { view: section.view("f", "confirmed", section.at(60 * 30), 2, "Career change"); showNote: true }
            } }
    }
    GalleryGroup {
        width: section.width
        title: "Join"
        Exhibit { caption: "open"; JoinCallButton { width: 420; session: section.view("g", "confirmed", section.at(-1), 0, "") } }
        Exhibit { caption: "not yet"; JoinCallButton { width: 420; session: section.view("h", "confirmed", section.at(90), 0, "") } }
    }
}
