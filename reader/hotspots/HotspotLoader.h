#pragma once
// Reading a page's hotspot file into hotspot, field and box controls: placing them over
// the page, clearing and parking them between pages, and outlining them in authoring mode.

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "display/PageCache.h"
#include "hotspots/HotSpotRecord.h"
#include "platform/FolderItem.h"

class Pages;
class QPainter;

// The text size of an answer field of the given height.
int CalcFieldTextSize(int height);

class HotspotLoader {
 public:
  explicit HotspotLoader(Pages& pages) : pages_(pages) {}

  void MoveHotSpots();
  void ClearHotspots();
  void LoadPageHotSpots();
  // Closes the in-page media elements made at run time (index 1 upward).
  void CloseRunTimeMedia();

  // Authoring mode: one outline on the page canvas, and all of the page's outlines from
  // the hot-list rows. Outlines are painted with the canvas, over the page and its stamps.
  void ADrawPermRect(int left, int top, int width, int height, const QColor& borderColor);
  void ARefreshAllRectangles();

  struct Outline {
    int centreX = 0;
    int centreY = 0;
    int width = 0;
    int height = 0;
    QColor color;
    int borderWidth = 2;
  };
  // The outlines, and last the rubber band while one is drawn.
  QList<Outline> Outlines() const;
  void ClearOutlines();
  // The rubber band of a drawing is an overlay of its own: refreshing the outlines leaves
  // it standing; the next band, the drawing's end or leaving the page takes it away.
  void DrawRubberBand(int left, int top, int width, int height);
  void EraseRubberBand();
  void PaintOutlines(QPainter& g) const;

 private:
  void PlaceIssue(int row);
  void PlaceButton(int row, class StaticTextTag* button, bool check);
  void PlaceField(int row, hotspots::RecordKind kind);
  void PlaceHotSpot(int row);
  void PlaceKeyTerms(int row);
  void StartInPageMedia(int row);
  // A page's records from the bulk hotspot file or from its own file, parsed once while the
  // file is unchanged; an unreadable or missing file gives none.
  QList<hotspots::HotSpotRecord> BulkRecords(const platform::FolderItem& file, const QString& name);
  QList<hotspots::HotSpotRecord> PageFileRecords(const platform::FolderItem& file);

  Pages& pages_;
  QList<Outline> outlines_;
  std::optional<Outline> band_;
  struct ParsedBulk {
    QString path;
    display::FileState state;
    hotspots::BulkSections sections;
  };
  std::optional<ParsedBulk> bulk_;
  struct ParsedPage {
    display::FileState state;
    QList<hotspots::HotSpotRecord> records;
  };
  QHash<QString, ParsedPage> parsedPages_;
};
