#pragma once
// What the reader window does with the tracking file while reading: records the results
// activities leave on the clipboard, shows the tracking report page, and backs up or
// moves the tracking file.

class Pages;
class QString;

namespace tracking {
struct ResultMessage;
}

class TrackingActions {
 public:
  // pages may be null: then there is no timer, viewer or cursor to touch.
  explicit TrackingActions(Pages* pages) : pages_(pages) {}

  // A tick of the clipboard timer: records a result message of an outside activity.
  void GetClipBoardResults();
  // An in-page activity has ended with a text beginning "ZRV": records its result and
  // moves the in-page viewer off the page.
  void CloseAndSaveInPlace();
  // Writes the tracking report page and opens it in the browser.
  void DisplayTrackingData();
  // Copies the current tracking file where the student chooses.
  void CopyTrackingFile();
  // Moves the current tracking file where the student chooses and remembers it there.
  void MoveTrackingFile();

 private:
  // Records a message that carries a result and returns the message to show ("" for
  // none); inPlace chooses the in-page wording.
  QString RecordResult(const tracking::ResultMessage& message, bool inPlace);
  void SetArrowCursor();

  Pages* pages_;
};
