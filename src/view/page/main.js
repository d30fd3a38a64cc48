// Hosts the X_ITE browser. The program calls modulino.begin (secret) once the page is loaded, then
// modulino.show (text, keepCamera, url, pictured), modulino.bindViewpoint (index), modulino.home (),
// modulino.probe (), modulino.patches (), modulino.mark (pieces, current), modulino.frame (),
// modulino.manipulators (selectedOnly), modulino.placeNew (where Ins puts a new piece) and
// modulino.frames (the frames drawn, for the watchdog), for an
// export modulinoExport.run and modulinoExport.chunk, and for a picture modulinoPicture.capture
// and modulinoPicture.chunk; answers go back as console lines (host.js), a click on a piece and a
// finished drag among them.
//
// A scene's scripts run in this page and may replace any global: the entry points are frozen
// and neither can be replaced nor deleted.
import { bindViewpoint } from "./camera.js";
import { patches, probe } from "./diagnostics.js";
import { chunk, run } from "./export.js";
import { followHandles } from "./handles.js";
import { begin, reporter } from "./host.js";
import { home } from "./look.js";
import * as picture from "./picture.js";
import { placeNew } from "./placing.js";
import { followPointer } from "./pointer.js";
import { frame, manipulators, mark } from "./selection.js";
import { show } from "./world.js";

function entryPoint (name, functions)
{
   Object .defineProperty (window, name, { value: Object .freeze (functions), enumerable: true });
}

followPointer (document .querySelector ("x3d-canvas"));
followHandles ();

// The frames the page was given to draw, counted for the program's watchdog: a page that answers
// but draws nothing is as hung as one that does not answer.
let frameCount = 0;
const nextFrame = window .requestAnimationFrame .bind (window);

nextFrame (function count () { ++ frameCount; nextFrame (count); });

function frames ()
{
   return frameCount;
}

entryPoint ("modulino", { begin, reporter, show, bindViewpoint, home, probe, patches, mark, frame,
                          manipulators, placeNew, frames });
entryPoint ("modulinoExport", { run, chunk });
entryPoint ("modulinoPicture", { capture: picture .capture, chunk: picture .chunk });
