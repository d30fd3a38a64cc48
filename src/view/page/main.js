// Hosts the X_ITE browser. The program calls modulino.begin (secret) once the page is loaded, then
// modulino.show (textUrl, keepCamera, url, pictured), modulino.bindViewpoint (index), modulino.home (),
// modulino.probe (), modulino.patches (), modulino.mark (pieces, current), modulino.frame (),
// modulino.manipulators (selectedOnly), modulino.hide (pieces), modulino.placeNew (where Ins puts a
// new piece), modulino.newPieceSize (the box of the piece it makes), modulino.backCorner (the
// corner the linked editor places pieces by), modulino.drawing (drawing on or off, the palette's
// piece, a footprint drawn by keys), modulino.frames (the frames drawn, for the watchdog) and
// modulino.falling (pieces, ways) (the pieces that would fall, outlined with an arrow of their
// way), for an export modulinoExport.run and modulinoExport.chunk, and for a picture
// modulinoPicture.capture and modulinoPicture.chunk; answers go back as console lines (host.js),
// a click on a piece and a finished drag among them.
//
// A scene's scripts run in this page and may replace any global: the entry points are frozen
// and neither can be replaced nor deleted.
import { bindViewpoint } from "./camera.js";
import { patches, probe } from "./diagnostics.js";
import { followDrawing, setDrawing as drawing } from "./drawing.js";
import { chunk, run } from "./export.js";
import { falling } from "./falling.js";
import { FrameClock } from "./frameClock.js";
import { followHandles } from "./handles.js";
import { begin, report, reportFailure, reporter } from "./host.js";
import { hide } from "./hiding.js";
import { home } from "./look.js";
import { setBackCorner as backCorner } from "./overlaps.js";
import * as picture from "./picture.js";
import { placeNew, setNewPieceSize as newPieceSize } from "./placing.js";
import { followPointer } from "./pointer.js";
import { frame, manipulators, mark } from "./selection.js";
import { show as showText } from "./world.js";

// The program hands a scene's text over as a file of the page's own, not inside the script that
// calls: a literal of it would take several times its memory. Taken before any scene ran.
const TextRequest = XMLHttpRequest;

function show (textUrl, ... rest)
{
   const request = new TextRequest ();

   request .open ("GET", textUrl);
   request .responseType = "text";
   request .onload  = () => request .status === 200 ? showText (request .response, ... rest) : failed ();
   request .onerror = failed;
   request .send ();

   function failed ()
   {
      report ("taken");
      reportFailure (new Error ("The scene's text did not come: " + textUrl));
   }
}

function entryPoint (name, functions)
{
   Object .defineProperty (window, name, { value: Object .freeze (functions), enumerable: true });
}

followPointer (document .querySelector ("x3d-canvas"));
followHandles ();
followDrawing ();

const clock     = new FrameClock ();
const nextFrame = window .requestAnimationFrame .bind (window);

nextFrame (function tick (now) { clock .tick (now); nextFrame (tick); });

// The count of frames and the slowest of late, for the program's watchdog.
function frames ()
{
   return [clock .count, clock .slowest];
}

entryPoint ("modulino", { begin, reporter, show, bindViewpoint, home, probe, patches, mark, frame,
                          manipulators, placeNew, newPieceSize, frames, hide, falling,
                          backCorner, drawing });
entryPoint ("modulinoExport", { run, chunk });
entryPoint ("modulinoPicture", { capture: picture .capture, chunk: picture .chunk });
