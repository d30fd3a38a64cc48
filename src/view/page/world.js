// Showing a file: the shown world follows it, its changed pieces made anew in place, all its
// pieces made anew in the same library, or the file loaded as a new world whose pieces a big
// scene makes in batches.
import { browser } from "./browser.js";
import { viewpointNames, restoreCamera, saveCamera } from "./camera.js";
import { planCatchUp, planUpdate } from "./changes.js";
import { collectGarbageSoon, showBusy } from "./garbage.js";
import { report, reportFailure } from "./host.js";
import { addOwnNodes, fitOwnNodes } from "./look.js";
import { restoreManipulators } from "./manipulators.js";
import { definesPieces, lineValues, splitPieces } from "./pieceLine.js";
import { createPiece, isPiece, shownPieces, undisturbed } from "./sceneGraph.js";
import { remark } from "./selection.js";
import { PieceMaker } from "./standins/PieceMaker.js";
import { standIns } from "./standins/records.js";

// The world last built from a whole file: its head text and its piece lines.
let shownWorld = null;

// The maker of the shown world's pieces; its instances stand for the stand-ins' kinds.
let pieceMaker = null;

// The newest file the program asked to show that no show has taken up yet. Edits come faster
// than a big world follows them: only the newest file matters, and a load in progress goes on
// with its piece lines when it keeps the library.
let wanted  = null;
let showing = false;

// A scene of more pieces than this grows on the screen: its head is loaded first, then its
// pieces are made in batches, each drawn before the next is made, so that the window shows the
// first pieces at once, answers input meanwhile and a newer file can take over. Its pieces are
// stand-ins where the library allows.
const progressiveFrom = 50;

// The piece lines of the world shown whole, in file order; null while none is.
export function shownLines ()
{
   return shownWorld ?.scene === browser .currentScene ? shownWorld .lines : null;
}

export function drawsStandIns ()
{
   return Boolean (pieceMaker ?.substituted);
}

// The shown world's pieces, its last root nodes, when it has the head of split and every
// one of its piece lines is a piece; null otherwise.
function shownPiecesFor (split)
{
   const world = shownWorld;

   if (!world || world .scene !== browser .currentScene || world .head !== split .head)
      return null;

   const roots = world .scene .getRootNodes ();
   const first = roots .length - world .lines .length;

   if (first < 0)
      return null;

   const nodes = Array .from (world .lines, (line, i) => roots [first + i] ?.getValue ());

   return nodes .every (isPiece) ? nodes : null;
}

// When only piece lines changed since the world was built, replaces just the pieces that
// differ; X_ITE spends most of a load making the pieces from their prototype. The number of
// instances made (the rest are stand-ins), or null when it cannot. always: even where loading the
// file anew would cost less.
function updatePieces (split, always = false)
{
   const world  = shownWorld;
   const pieces = shownPiecesFor (split);

   if (!pieces)
      return null;

   const roots  = world .scene .getRootNodes ();
   const before = world .lines;
   const after  = split .lines;
   const first  = roots .length - before .length;
   const plan   = planUpdate (before, after, i => undisturbed (pieces [i]), drawsStandIns (), always);

   if (!plan)
      return null;

   const { kept, keptAtEnd } = plan;
   const maker   = pieceMaker ?.scene === world .scene ? pieceMaker : null;
   let instances = 0;
   const make    = line => maker ?.canMake (line) ? maker .make (line) : (++ instances, createPiece (world .scene, line));

   const removed = [ ];

   if (before .length === after .length)
   {
      // Piece for piece: stand-ins take their new lines in place.
      for (let i = kept; i < before .length - keptAtEnd; ++ i)
      {
         if ((before [i] === after [i] && undisturbed (pieces [i])) || maker ?.restyle (pieces [i], after [i]))
            continue;

         roots [first + i] = make (after [i]);
         removed .push (pieces [i]);
      }
   }
   else
   {
      removed .push (... pieces .slice (kept, before .length - keptAtEnd));
      roots .splice (first + kept, before .length - kept - keptAtEnd, ... after .slice (kept, after .length - keptAtEnd) .map (make));
   }

   world .lines = after;

   if (removed .length)
      retirePieces (removed);

   return instances;
}

// A piece taken out of the world stays live: its sensors stay registered with the browser, which
// keeps the whole piece in memory, some megabytes for every followed edit. Disposing of it
// takes it out of every list of the browser. The world takes its new root nodes first: a node
// disposed of is also taken out of the world's copy of them, which would then miss the pieces
// that took its place. Stand-ins have no sensors; disposing of one costs a pass over the root
// nodes, seconds for a new scene of a thousand.
function retirePieces (nodes)
{
   browser [Symbol .for ("X_ITE.X3DRoutingContext.processEvents")] ?.();

   const instances = nodes .filter (node => !standIns .delete (node));

   restoreManipulators (instances);

   for (const node of instances)
      node .dispose ();
}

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

// Adds the pieces to the shown scene, from the newest piece lines of the same head as they
// come; the lines of the pieces made, or null when a newer file took over meanwhile.
async function addPieces (scene, request)
{
   const roots = scene .getRootNodes ();
   let lines   = splitOf (request) .lines;
   let made = 0, frame = 0;

   if (pieceMaker ?.scene !== scene)
   {
      pieceMaker ?.dispose ();
      pieceMaker = new PieceMaker (scene);
      pieceMaker .start (lines [0]);
   }

   const maker = pieceMaker;
   const shown = [ ];

   while (made < lines .length)
   {
      if (wanted && continues (wanted, request))
      {
         lines = splitOf (wanted) .lines;
         made  = remakeChanged (roots, shown, lines, maker);
      }

      // Each batch takes at least four times as long as drawing the scene did, so that
      // making the pieces takes most of the time.
      const start = performance .now ();
      const batch = [ ];

      await maker .prepare (lines .slice (made, made + 200));

      if (superseded (request))
         return null;

      while (made < lines .length && (batch .length < 5 || performance .now () - start < Math .max (300, 4 * frame)))
      {
         shown .push (lines [made]);
         batch .push (maker .make (lines [made ++]));
      }

      roots .push (... batch);
      report ("progress", { made, total: lines .length });

      const drawing = performance .now ();

      await browser .nextFrame ();

      if (superseded (request))
         return null;

      frame = performance .now () - drawing;
   }

   return shown;
}

// The pieces made so far (the last root nodes, of the lines shown) that newer lines change are
// made anew. The number of pieces that stay.
function remakeChanged (roots, shown, lines, maker)
{
   const first             = roots .length - shown .length;
   const { restyle, keep } = planCatchUp (shown, lines);
   const pieces            = [ ];

   for (const i of restyle)
   {
      const piece = roots [first + i] .getValue ();

      if (!maker .restyle (piece, lines [i]))
      {
         roots [first + i] = maker .make (lines [i]);
         pieces .push (piece);
      }

      shown [i] = lines [i];
   }

   if (keep < shown .length)
   {
      for (let i = keep; i < shown .length; ++ i)
         pieces .push (roots [first + i] .getValue ());

      roots .length = first + keep;
      shown .length = keep;
   }

   if (pieces .length)
      retirePieces (pieces);

   return shown .length;
}

// When most pieces changed but the library did not (another scene in the same file), the
// loaded library and the kinds of stand-ins made for the last scene stay: only the pieces
// are made anew, as they would be in a whole load. Disposing of many instances costs more
// than loading the library anew.
function canRefill (split, url)
{
   const world = shownWorld;

   if (world ?.url !== url || split .lines .length <= progressiveFrom || !definesPieces (split))
      return false;

   const kinds = pieceMaker ?.scene === world .scene && pieceMaker .substituted !== null;

   return (kinds || world .lines .length <= progressiveFrom) && shownPiecesFor (split) !== null;
}

// The shown world's pieces made anew; false when a newer file took over meanwhile.
async function refillPieces (request)
{
   const split  = splitOf (request);
   const world  = shownWorld;
   const roots  = world .scene .getRootNodes ();
   const pieces = shownPiecesFor (split);

   shownWorld = null;
   roots .length -= pieces .length;
   retirePieces (pieces);

   if (pieceMaker ?.scene === world .scene && pieceMaker .substituted)
      pieceMaker .forget (split .lines);

   const lines = await addPieces (world .scene, request);

   if (!lines)
      return false;

   shownWorld = { scene: world .scene, head: split .head, lines, url: request .url };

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
   timings .frames   = standInsDrawn ();

   return true;
}

// Frames still to wait after pieces were made in batches, each batch drawn: none when they are
// stand-ins, whose kinds' instances ran their scripts before the stand-ins were made; two for
// instances, whose scripts run their initialize () in the first event cycles.
function standInsDrawn ()
{
   return pieceMaker ?.substituted ? 0 : 2;
}

function forgetWorld ()
{
   shownWorld = null;
   pieceMaker ?.dispose ();
   pieceMaker = null;
}

// The file loaded as a new world; false when a newer file took over meanwhile.
async function loadFile (request, timings)
{
   const split = splitOf (request);
   const small = shownWorld ?.lines .length <= progressiveFrom;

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

   const lines = progressive ? await addPieces (browser .currentScene, request) : split .lines;

   if (!lines)
      return false;

   timings .replaced = performance .now ();
   timings .frames   = progressive ? standInsDrawn () : 2;
   shownWorld = { scene: browser .currentScene, head: split .head, lines, url: request .url };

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
   const world = shownWorld;

   if (showing || world ?.scene !== browser .currentScene || world .lines .length !== count ||
       !Number .isInteger (first) || first < 0 || first > count || !Array .isArray (lines) ||
       !lines .every (line => typeof line === "string" && lineValues (line)))
      return null;

   const instances = updatePieces ({ head: world .head, lines: world .lines .slice (0, first) .concat (lines) }, true);

   if (instances !== null)
   {
      collectGarbageSoon (shownWorld .lines .length, () => showing);
      fitOwnNodes (shownPieces (), shownWorld .lines);
      remark ();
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

   collectGarbageSoon (shownWorld .lines .length, () => showing);

   // A newer file needs no frames of this one.
   const frames = request .pictured ? timings .frames - 1 : timings .frames;

   for (let frame = 0; frame < frames && !wanted; ++ frame)
      await browser .nextFrame ();

   timings .drawn = performance .now ();

   if (wanted)
      return;

   fitOwnNodes (shownPieces (), shownWorld .lines);
   remark ();
   report ("shown", Object .assign (viewpointNames (), {
      milliseconds: [timings .parsed - timings .start, timings .replaced - timings .parsed,
                     timings .drawn - timings .replaced] .map (Math .round),
      heapMegabytes: Math .round ((performance .memory ?.usedJSHeapSize ?? 0) / 1e6),
   }));
}

