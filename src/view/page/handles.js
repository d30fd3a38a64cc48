// The selected pieces' handles, drawn by the page on a canvas over the view: a move arrow along
// each axis and a size handle on each face a piece grows from, of one size on the screen and over
// every piece. A press on one is the page's own: X_ITE never sees it, so the camera stays. A drag
// moves or resizes every selected piece, whose new boxes it outlines; it ends as "dragged" or
// "resized", with where the press was and the camera the handles were drawn with, by which the
// program finds the same handle again before it believes the drag.
import { handleAt, handlesOf, project, unitsAlong } from "./handleGeometry.js";
import { isHidden } from "./hiding.js";
import { report } from "./host.js";
import { shownBoxes } from "./overlaps.js";
import * as placing from "./placing.js";
import { camera, keep, overlayWithPointer, pixelsPerUnitAt, pointOf, reported, viewCanvas } from "./screen.js";
import { showSnapGuide } from "./snapGuide.js";
import { selected } from "./selection.js";
import { snapFace } from "./snapping.js";

const ManyPieces = 20; // beyond this many selected, only the current piece has handles
const MostOutlined = 200; // the boxes a drag outlines at most
const AxisColours = ["#e02020", "#20b020", "#2060ff"]; // x, y, z as the view's axes
const Outline = "rgba(0, 0, 0, 0.75)";

let overlay = null;
let handles = [ ];
let held    = null; // the handle pressed: { handle, start, at, camera, resize }
let hover   = null;
let drawn   = ""; // what the overlay shows, to draw it again only when it changes
let selectedNow = new Set (); // the selected pieces a drag changes, as it began

function piecesWithHandles ()
{
   const { pieces, current, linked } = selected ();

   if (!linked)
      return [ ];

   const all = pieces .length > ManyPieces ? [current] : [current, ... pieces];

   return [... new Set (all)] .filter (n => n > 0 && !isHidden (n));
}

// The handles of the selected pieces where the camera shows them now; the camera, or null.
function placeHandles ()
{
   const pieces = piecesWithHandles ();

   handles = [ ];

   // The boxes of a big scene are made anew after each edit: only when some piece has handles.
   if (!pieces .length)
      return null;

   const view  = camera ();
   const world = view ? shownBoxes () : null;

   if (!world || !view .width || !view .height)
      return null;

   for (const n of pieces)
   {
      const box = resizedBox (n) ?? placing .draggedBox (n) ?? world .boxes [n - 1];

      if (box)
         handles .push (... handlesOf (view, box, n));
   }

   return view;
}

// The box of a selected piece while a size handle's drag resizes them all: the same face moved as
// far, the size held within its range (in tenths, unless the drag snapped), as the editor does it.
function resizedBox (n)
{
   const resize = held ?.resize;
   const box    = resize && selectedNow .has (n) ? shownBoxes () ?.boxes [n - 1] : null;

   if (!box)
      return null;

   if (n === resize .piece)
      return resize .box;

   const { axis, side } = held .handle .face;
   const extent = box .max [axis] - box .min [axis];
   const wanted = extent + side * resize .by;
   const size   = Math .min (1000, Math .max (10, resize .exact ? wanted : Math .round (wanted / 10) * 10));
   const sized  = { min: [... box .min], max: [... box .max] };

   if (side > 0)
      sized .max [axis] = sized .min [axis] + size;
   else
      sized .min [axis] = sized .max [axis] - size;

   return sized;
}

// The boxes a drag makes, of every piece it moves or resizes.
function changedBoxes ()
{
   if (held ?.resize)
      return [... selectedNow] .map (resizedBox) .filter (Boolean);

   return placing .draggedPieces () .map (placing .draggedBox) .filter (Boolean);
}

function drawArrow (context, { from, to, axis }, lit)
{
   const [dx, dy] = [to [0] - from [0], to [1] - from [1]];
   const length   = Math .hypot (dx, dy) || 1;
   const [ux, uy] = [dx / length, dy / length];
   const head     = 12;

   context .lineCap = "round";

   for (const [style, width] of [[Outline, lit ? 8 : 6], [AxisColours [axis], lit ? 5 : 3]])
   {
      context .strokeStyle = style;
      context .fillStyle   = style;
      context .lineWidth   = width;
      context .beginPath ();
      context .moveTo (... from);
      context .lineTo (to [0] - ux * head, to [1] - uy * head);
      context .stroke ();
      context .beginPath ();
      context .moveTo (... to);
      context .lineTo (to [0] - ux * head - uy * head / 2, to [1] - uy * head + ux * head / 2);
      context .lineTo (to [0] - ux * head + uy * head / 2, to [1] - uy * head - ux * head / 2);
      context .closePath ();
      context .fill ();

      if (style === Outline)
         context .stroke ();
   }
}

function drawSizeHandle (context, { at }, lit)
{
   const half = lit ? 7 : 5;

   context .fillStyle   = lit ? "#66eeff" : "#ffffff";
   context .strokeStyle = Outline;
   context .lineWidth   = 2;
   context .fillRect (at [0] - half, at [1] - half, 2 * half, 2 * half);
   context .strokeRect (at [0] - half, at [1] - half, 2 * half, 2 * half);
}

// The box a size handle's drag makes, as thin edges.
function drawBox (context, box)
{
   const view    = camera ();
   const corner  = i => [0, 1, 2] .map (a => ((i >> a) & 1 ? box .max [a] : box .min [a]) / 100);
   const corners = [0, 1, 2, 3, 4, 5, 6, 7] .map (i => view && project (view, corner (i)));

   context .strokeStyle = "#00e5ff";
   context .lineWidth   = 1.5;
   context .beginPath ();

   for (let i = 0; i < 8; ++ i)
   {
      for (const bit of [1, 2, 4])
      {
         const [a, b] = [corners [i], corners [i | bit]];

         if (!(i & bit) && a && b)
         {
            context .moveTo (a .x, a .y);
            context .lineTo (b .x, b .y);
         }
      }
   }

   context .stroke ();
}

function draw ()
{
   const canvas = viewCanvas ();
   const ratio  = window .devicePixelRatio || 1;

   placeHandles ();

   if (!canvas)
      return;

   const width  = Math .round (canvas .clientWidth * ratio);
   const height = Math .round (canvas .clientHeight * ratio);

   if (overlay .width !== width || overlay .height !== height)
      [overlay .width, overlay .height] = [width, height];

   const lit     = held ?.handle ?? hover;
   const changed = held ? changedBoxes () .slice (0, MostOutlined) : [ ];
   const look    = JSON .stringify ([width, height, handles .map (h => [h .at, h .to]), lit && handles .findIndex (h => same (h, lit)), changed]);

   // Redrawn only when something moved: an idle view stays idle.
   if (look === drawn)
      return;

   drawn = look;

   const context = overlay .getContext ("2d");

   context .setTransform (ratio, 0, 0, ratio, 0, 0);
   context .clearRect (0, 0, width, height);

   for (const box of changed)
      drawBox (context, box);

   for (const handle of handles .filter (h => h .kind === "move"))
      drawArrow (context, handle, same (handle, lit));

   for (const handle of handles .filter (h => h .kind === "size"))
      drawSizeHandle (context, handle, same (handle, lit));
}

function same (a, b)
{
   return Boolean (a && b) && a .kind === b .kind && a .piece === b .piece && a .axis === b .axis && a .face ?.name === b .face ?.name;
}

function press (event)
{
   if (event .button !== 0 || event .ctrlKey || held)
      return;

   const view   = placeHandles ();
   const handle = handleAt (handles, pointOf (event));

   if (!handle)
      return;

   keep (event);

   if (handle .kind === "move" && !placing .beginArrowDrag (handle .piece, handle .axis))
      return;

   const { pieces, current } = selected ();

   selectedNow = new Set ([current, ... pieces] .filter (n => n > 0 && !isHidden (n)));
   held = { handle, start: pointOf (event), at: pointOf (event), camera: reported (view) };
   viewCanvas () .setPointerCapture ?.(event .pointerId);
}

function resizeTo (along, free)
{
   const { piece, face } = held .handle;
   const world = shownBoxes ();
   const box   = world ?.boxes [piece - 1];

   if (!box)
      return;

   const centre = box .min .map ((v, a) => (v + box .max [a]) / 200);
   const sized  = snapFace (world .index, box, face, Math .round (along * 100),
      { free, skip: i => selectedNow .has (i + 1), pixelsPerUnit: pixelsPerUnitAt (centre) });

   held .resize = { piece, face: face .name, ... sized };
   showSnapGuide (sized .snap, sized .box, sized .snap ? world .boxes [sized .snap .other] : null);
   report ("sizing", { piece, size: sized .box .min .map ((v, a) => sized .box .max [a] - v) });
}

function drag (event)
{
   if (!held)
   {
      hover = event .buttons ? null : handleAt (handles, pointOf (event));
      return;
   }

   keep (event);

   const [x, y] = pointOf (event);
   const along  = unitsAlong (held .handle, x - held .start [0], y - held .start [1]);

   try
   {
      if (held .handle .kind === "move")
         placing .arrowDragTo (along, event .shiftKey);
      else
         resizeTo (along, event .shiftKey);
   }
   catch (error)
   {
      console .warn ("handles:", error);
   }
}

// The release ends the drag and reports it; a cancelled pointer ends it without a word.
function release (event)
{
   if (!held)
      return;

   keep (event);

   const { handle, at, camera, resize } = held;
   const done = event .type === "pointerup";

   held = null;

   if (handle .kind === "move")
   {
      const move = placing .endArrowDrag (done);

      if (move && done)
         report ("dragged", { piece: handle .piece, axis: handle .axis, move, exact: true, at, camera });

      return;
   }

   showSnapGuide (null);
   report ("sizing", { piece: 0 });

   if (resize ?.by && done)
      report ("resized", { piece: resize .piece, face: resize .face, by: resize .by, exact: resize .exact, at, camera });
}

// The canvas over the view, and the listeners that come before any other of the page's.
export function followHandles ()
{
   overlay = overlayWithPointer ("handles", { press, drag, release, draw });
}
