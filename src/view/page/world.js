// Showing a file: the shown world follows it, its changed pieces made anew in place, all its
// pieces made anew in the same library, or the file loaded as a new world whose pieces a big
// scene makes in slices (batches.js).
import { addPieces } from "./batches.js";
import { browser } from "./browser.js";
import { viewpointNames, restoreCamera, saveCamera } from "./camera.js";
import { collectGarbageSoon, showBusy } from "./garbage.js";
import { showFalling } from "./falling.js";
import { applyHidden } from "./hiding.js";
import { report, reportFailure } from "./host.js";
import { addOwnNodes, fitOwnNodes } from "./look.js";
import { definesPieces, lineValues, splitPieces } from "./pieceLine.js";
import { loadedPieces, retirePieces, updatePieces } from "./pieceUpdates.js";
import { shownPieces } from "./sceneGraph.js";
import { fitSampling } from "./sampling.js";
import { remark } from "./selection.js";
import { drawsStandIns, pieceMaker, setPieceMaker, setShownWorld, shownWorld } from "./shownWorld.js";

// The newest file the program asked to show that no show has taken up yet. Edits come faster
// than a big world follows them: only the newest file matters, and a load in progress goes on
// with its piece lines when it keeps the library.
let wanted  = null;
let showing = false;

// A scene of more pieces than this grows on the screen: its head is loaded first, then its
// pieces are made in slices, so that the window shows the first pieces at once, answers input
// meanwhile and a newer file can take over. Its pieces are stand-ins where the library allows.
const progressiveFrom = 50;

// A file to show as its text's head and piece lines, split once.
function splitOf (request)
{
   request .split ??= splitPieces (request .text);

   return request .split;
}

// A newer file continues the world being built from this one: same place, same head.
function continues (newer, request)
{
   return newer .url === request .url && splitOf (newer) .head === splitOf (request) .head;
}

// A newer file waits that the world being built from this one cannot take.
function superseded (request)
{
   return wanted !== null && !continues (wanted, request);
}

// The request's pieces added to the scene in slices; { lines, pieces } made, or null when a
// newer file took over meanwhile.
function addRequestPieces (scene, request)
{
   return addPieces (scene, splitOf (request) .lines, {
      newer: () => wanted && continues (wanted, request) ? splitOf (wanted) .lines : null,
      superseded: () => superseded (request),
   });
}

// When most pieces changed but the library did not (another scene in the same file), the
// loaded library and the kinds of stand-ins made for the last scene stay: only the pieces
// are made anew, as they would be in a whole load. Disposing of many instances costs more
// than loading the library anew.
function canRefill (split, url)
{
   const world = shownWorld ();

   if (world ?.url !== url || world .head !== split .head || !world .pieces ||
       split .lines .length <= progressiveFrom || !definesPieces (split))
      return false;

   return drawsStandIns () || world .lines .length <= progressiveFrom;
}

// The shown world's pieces made anew; false when a newer file took over meanwhile.
async function refillPieces (request)
{
   const split = splitOf (request);
   const world = shownWorld ();

   setShownWorld (null);
   retirePieces (world .pieces);

   if (pieceMaker () ?.scene === world .scene && pieceMaker () .substituted)
      pieceMaker () .forget (split .lines);

   const made = await addRequestPieces (world .scene, request);

   if (!made)
      return false;

   setShownWorld ({ scene: world .scene, head: split .head, ... made, url: request .url });

   return true;
}

// The shown world follows the file: its changed pieces made anew, or all of them in the same
// library. True when it did, false when a newer file took over meanwhile, null when it cannot.
async function followFile (request, timings)
{
   const split     = splitOf (request);
   const instances = updatePieces (split);

   if (instances !== null)
   {
      timings .parsed = timings .replaced = performance .now ();
      timings .frames = instances ? 2 : 1;

      return true;
   }

   if (!request .keepCamera || !canRefill (split, request .url))
      return null;

   if (!await refillPieces (request))
      return false;

   timings .parsed   = timings .start;
   timings .replaced = performance .now ();
   timings .frames   = madeDrawn ();

   return true;
}

// Frames still to wait after pieces were made in slices: one to draw stand-ins, whose kinds'
// instances ran their scripts before the stand-ins were made; two for instances, whose scripts
// run their initialize () in the first event cycles.
function madeDrawn ()
{
   return drawsStandIns () ? 1 : 2;
}

function forgetWorld ()
{
   setShownWorld (null);
   pieceMaker () ?.dispose ();
   setPieceMaker (null);
}

// The file loaded as a new world; false when a newer file took over meanwhile.
async function loadFile (request, timings)
{
   const split = splitOf (request);
   const small = shownWorld () ?.lines .length <= progressiveFrom;

   forgetWorld ();
   browser .baseURL = request .url;

   // A big old world out first, so that both never fill the memory together.
   if (!small && browser .currentScene .getRootNodes () .length)
   {
      await browser .replaceWorld (null);

      if (superseded (request))
         return false;
   }

   const progressive = split .lines .length > progressiveFrom && definesPieces (split);
   const scene       = await browser .createX3DFromString (progressive ? split .headText : request .text);

   if (superseded (request))
      return false;

   addOwnNodes (scene, split .lines, !request .camera);
   timings .parsed = performance .now ();
   await browser .replaceWorld (scene);
   await restoreCamera (request .camera);

   const made = progressive ? await addRequestPieces (browser .currentScene, request)
      : { lines: split .lines, pieces: loadedPieces (browser .currentScene, split .lines) };

   if (!made)
      return false;

   timings .replaced = performance .now ();
   timings .frames   = progressive ? madeDrawn () : 2;
   setShownWorld ({ scene: browser .currentScene, head: split .head, ... made, url: request .url });

   return true;
}

// The shown world's pieces from number first (counted from 0) on become those of these piece
// lines, as a file that differs from the shown one only there would make them, without the file's
// text: for pictures of one scene after another that differ in a few pieces. count: how many
// pieces the caller holds the world to have, each of a piece line. The number of pieces made as
// instances, whose scripts run in the next frames; null when no world is shown whole, its piece
// lines are not count, a show is under way or a line is no piece line.
export function followPieces (first, lines, count)
{
   const world = shownWorld ();

   if (showing || !world || world .lines .length !== count ||
       !Number .isInteger (first) || first < 0 || first > count || !Array .isArray (lines) ||
       !lines .every (line => typeof line === "string" && lineValues (line)))
      return null;

   const instances = updatePieces ({ head: world .head, lines: world .lines .slice (0, first) .concat (lines) }, true);

   if (instances !== null)
   {
      collectGarbageSoon (world .lines .length, () => showing);
      fitOwnNodes (shownPieces (), world .lines);
      remark ();
      showFalling ();
   }

   return instances;
}

// Shows the newest file asked for, and then the newest one asked for meanwhile, until none waits.
// pictured: the file is pictured next, whose frame draws it; it is reported shown a frame early.
export function show (text, keepCamera, url, pictured = false)
{
   wanted = { text, keepCamera, url, pictured };
   showBusy ();
   report ("taken"); // the program sends the next file only now, the newest it has by then

   if (!showing)
      showWanted ();
}

async function showWanted ()
{
   showing = true;

   try
   {
      while (wanted)
      {
         const request = wanted;

         wanted = null;
         await showRequest (request);
      }
   }
   finally
   {
      showing = false;
      showBusy ();
   }
}

// A failure while the shown world follows the file leaves the world as it came to be: the file
// is loaded anew then, so that the view never stays broken. Only a file that cannot be loaded
// is reported.
async function showRequest (request)
{
   const timings = { start: performance .now () };
   let done;

   try
   {
      fitSampling (splitOf (request) .lines .length);
      request .camera = request .keepCamera ? saveCamera () : null;
      done = await followFile (request, timings);
   }
   catch (error)
   {
      console .warn ("update:", error);
      done = null;
   }

   try
   {
      done ??= await loadFile (request, timings);
   }
   catch (error)
   {
      forgetWorld ();

      if (!superseded (request))
         reportFailure (error);

      return;
   }

   if (!done)
      return;

   applyHidden ();
   collectGarbageSoon (shownWorld () .lines .length, () => showing);

   // A newer file needs no frames of this one.
   const frames = request .pictured ? timings .frames - 1 : timings .frames;

   for (let frame = 0; frame < frames && !wanted; ++ frame)
      await browser .nextFrame ();

   timings .drawn = performance .now ();

   if (wanted)
      return;

   fitOwnNodes (shownPieces (), shownWorld () .lines);
   remark ();
   showFalling ();
   report ("shown", Object .assign (viewpointNames (), {
      milliseconds: [timings .parsed - timings .start, timings .replaced - timings .parsed,
                     timings .drawn - timings .replaced] .map (Math .round),
      heapMegabytes: Math .round ((performance .memory ?.usedJSHeapSize ?? 0) / 1e6),
   }));
}

