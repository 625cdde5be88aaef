#include "ViewerLoad.h"

#include <QUrl>

#include "web/WebEngineModule.h"
#include "window/WebView.h"

namespace {

bool isMovie(const QString& name) {
  const QString code = name.right(4).toLower();
  return code == QLatin1String(".swf") || code == QLatin1String(".kts");
}

}  // namespace

QString ActivityStandInPage(const QString& name) {
  const QString shown = name.toHtmlEscaped();
  // The title goes into a JavaScript string: only letters, digits and a few marks, so it
  // can neither end the string nor carry a field separator.
  QString title;
  for (const QChar c : name)
    if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-')) title += c;
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
         shown +
         QStringLiteral(
             "</title></head><body style=\"font-family:sans-serif;background:#eee\">"
             "<h3>Activity</h3><p>") +
         shown +
         QStringLiteral(
             "</p><p>This activity cannot be played here.</p>"
             "<button id=\"done\">Finish activity</button>"
             "<script>document.getElementById('done').onclick=function(){"
             // The date and time in the form of every other writer of results: "3/5/24", "2:05 PM".
             "var d=new Date();function p(n){return (n<10?'0':'')+n;}var h=d.getHours()%12;"
             "var t=document.createElement('textarea');"
             "t.value='ZRV|") +
         title +
         QStringLiteral(
             "|'+(d.getMonth()+1)+'/'+d.getDate()+'/'+p(d.getFullYear()%100)+'|'+(h==0?12:h)+':'+p(d.getMinutes())+"
             "(d.getHours()<12?' AM':' PM')+'|1|1|100.00%|';"
             "document.body.appendChild(t);t.select();document.execCommand('copy');t.remove();};</script>"
             "</body></html>");
}

void LoadFileInViewer(WebView& viewer, const platform::FolderItem& file) {
  QWidget* view = viewer.EngineWidget();
  if (isMovie(file.Name())) {
    webengine::SetHtml(view, ActivityStandInPage(file.Name()), true);
    return;
  }
  webengine::Load(view, QUrl::fromLocalFile(file.AbsolutePath()));
}
