// Placing pieces with the pointer: a drag of a selected piece's arrow (handles.js) moves every
// selected piece along it, snapped to their neighbours; a selected piece pressed on its body slides
// over the surfaces under the pointer, the other selected pieces with it; Ins asks where a new
// piece would rest. Everything that is
// reported is box arithmetic on the pieces' lines (snapping.js) with rays from the page's camera
// (rays.js); the scene's nodes are only moved, to show the drag, never read for it.
import { isHidden } from "./hiding.js";
import { report } from "./host.js";
import { instanceOf } from "./instances.js";
import { shownBoxes, sizeAndPosition } from "./overlaps.js";
import { firstHit, floorHit, rayThrough } from "./rays.js";
import { bodyOf, pathTo } from "./sceneGraph.js";
import { camera, pixelsPerUnitAt } from "./screen.js";
import { isSelected, selected } from "./selection.js";
import { showSnapGuide } from "./snapGuide.js";
import { BoxIndex, hundredths, faceAt, moved as movedBox, restOn, snapDrag, touching } from "./snapping.js";

const ManyPieces = 20; // beyond this many selected, only the pressed piece moves in the view
let newPieceSize = [100, 100, 100]; // the box of the piece Ins makes, as the editor's palette says

let world   = null; // { lines, boxes, index } of the lines last looked at
let drag    = null; // the pieces being dragged or slid
let pointer = null; // where the pointer last was over the view, in its CSS pixels
let shift   = false;

// The boxes of the shown pieces, kept while their lines stay.
function boxes ()
{
   world = shownBoxes ();

   return world;
}

// How far the piece is shown from where its line puts it, in scene units: its drawing lags.
function displacement (piece)
{
   const { matrix: path } = bodyOf (piece);
   const origin = path .multVecMatrix (new X3D .Vector3 (0, 0, 0));

   return origin .subtract (piece .getField ("poloha") .getValue ());
}

// Moves the piece by `by` (scene units) with its x mover.
function moveBy (piece, by)
{
   const body  = piece .getBody ();
   const mover = body .getNamedNode ("POSx") .getValue ();
   const path  = pathTo (body .getRootNodes (), mover, X3D .Matrix4 .IDENTITY .copy ());
   const local = path .copy () .inverse () .multDirMatrix (by .copy ());

   mover ._translation = mover ._translation .getValue () .copy () .add (local);
}

// A piece of a drag: its number, its line's box, and its instance while the view moves it.
function member (number, shows)
{
   const piece = shows ? instanceOf (number) : null;

   return { number, from: world .boxes [number - 1], piece, shown: piece ? displacement (piece) : null };
}

// Each piece of the drag shown moved by `by` hundredths from its line's place.
function showMoved (by)
{
   const wanted = new X3D .Vector3 (... by .map (v => v / 100));

   for (const m of drag .members .filter (m => m .piece))
   {
      moveBy (m .piece, wanted .copy () .subtract (m .shown));
      m .shown = wanted .copy ();
   }

   drag .by = by;
}

// The guide of a snap beside the box, or none.
function showGuide (snap, box)
{
   showSnapGuide (snap, box, snap ? world .boxes [snap .other] : null);
}

// The status bar: where the dragged piece is (its line's position moved) and what it touches.
function tellMoving (box)
{
   const position = drag .position .map ((v, a) => v + box .min [a] - drag .from .min [a]);
   const touched  = touching (world .index, box, drag .skip);

   report ("moving", { piece: drag .number, position, touches: touched .pieces .map (i => i + 1), onFloor: touched .floor });
}

// The drag of `number` and of every other selected piece with it; they snap to pieces that stay,
// never to each other.
function beginDrag (number)
{
   const numbers = [... new Set ([number, ... selected () .pieces])] .filter (n => world .boxes [n - 1] && !isHidden (n));
   const moving  = new Set (numbers .map (n => n - 1));
   const from    = world .boxes [number - 1];

   drag = {
      number, from, box: from, by: [0, 0, 0],
      members: numbers .map ((n, i) => member (n, i === 0 || numbers .length <= ManyPieces)),
      position: sizeAndPosition (world .lines [number - 1]) [1] .map (hundredths),
      skip: i => moving .has (i),
   };
}

// The surface under the view's point: a piece's face or the floor, with the point on it in
// hundredths; null where the pointer points at neither.
function surfaceAt (point, skip)
{
   const view = camera ();
   const ray  = view && rayThrough (view, point);

   if (!ray)
      return null;

   const hit = firstHit (ray, world ?.boxes ?? [ ], i => skip (i) || isHidden (i + 1));

   if (hit)
   {
      const box = world .boxes [hit .index];

      return { surface: { box, face: faceAt (box, hit .point) }, point: hit .point };
   }

   const floor = floorHit (ray);

   return floor && { surface: null, point: floor };
}

// The slide to rest on the surface under the point; false where there is none.
function slideTo (point)
{
   const under = surfaceAt (point, drag .skip);

   if (!under)
      return false;

   const { box, snaps } = restOn (world .index, under .surface, drag .size, under .point,
      { free: shift, skip: drag .skip, pixelsPerUnit: pixelsPerUnitAt (under .point .map (v => v / 100)) });

   showMoved (box .min .map ((v, a) => v - drag .from .min [a]));
   drag .box  = box;
   showGuide (snaps [0] ?? null, box);
   tellMoving (box);
   return true;
}

// A drag with one of the page's own arrows (handles.js): every selected piece follows the pointer
// along the axis, as the pressed one snaps. False when the piece cannot be dragged.
export function beginArrowDrag (number, axis)
{
   if (!boxes () ?.boxes [number - 1] || !instanceOf (number))
      return false;

   beginDrag (number);
   drag .axis = axis;
   return true;
}

// The pointer went `along` scene units along the arrow's axis since the press; free: Shift held.
export function arrowDragTo (along, free)
{
   if (drag ?.axis === undefined)
      return;

   const { axis, from } = drag;
   const { by, snap } = snapDrag (world .index, from, axis, Math .round (along * 100),
      { free, skip: drag .skip, position: drag .position [axis], pixelsPerUnit: pixelsPerUnitAt (from .min .map ((v, a) => (v + from .max [a]) / 200)) });
   const box = movedBox (from, axis, by);

   showMoved (box .min .map ((v, a) => v - from .min [a]));
   drag .box = box;
   showGuide (snap, box);
   tellMoving (box);
}

// The end of an arrow drag: how far the pieces went from their lines' places, in scene units, or
// null when they did not move. A drag not done (the pointer was cancelled) puts them back.
export function endArrowDrag (done = true)
{
   const by = drag ?.axis !== undefined ? drag .by : null;

   if (by && !done)
      showMoved ([0, 0, 0]);

   endDrag ();

   return by ?.some (v => v !== 0) ? by .map (v => v / 100) : null;
}

// Where a piece of the drag is shown while the drag moves it, or null.
export function draggedBox (number)
{
   const m = drag ?.members .find (m => m .number === number);

   return m ? movedBox (movedBox (movedBox (m .from, 0, drag .by [0]), 1, drag .by [1]), 2, drag .by [2]) : null;
}

// The pieces of the drag in progress, by number.
export function draggedPieces ()
{
   return drag ?.members .map (m => m .number) ?? [ ];
}

function endDrag ()
{
   drag = null;

   showSnapGuide (null);

   report ("moving", { piece: 0 });
}

// The press on the view, on the piece numbered `piece` (0 for none): a selected piece's body
// starts a slide (the camera stays), and true says so.
export function press (event, piece)
{
   shift = event .shiftKey;

   if (event .button !== 0 || event .ctrlKey || !piece || !isSelected (piece) || !boxes () ?.boxes [piece - 1])
      return false;

   beginDrag (piece);
   drag .size = drag .from .max .map ((v, a) => v - drag .from .min [a]);
   event .preventDefault ();
   return true;
}

let slideWaiting = null;

// Each move of the pointer over the view, at its point in CSS pixels.
export function move (event, point)
{
   pointer = point;
   shift   = event .shiftKey;

   if (!event .buttons || !drag ?.size)
      return;

   event .preventDefault ();

   // One slide a frame, to the pointer's newest place.
   if (!slideWaiting)
      requestAnimationFrame (() => { const at = slideWaiting; slideWaiting = null; if (drag ?.size) slideTo (at); });

   slideWaiting = point;
}

export function leave ()
{
   pointer = null;
}

// The release at the view's point, the pointer `moved` since the press: the slide's piece and how
// far it went, in scene units, or null when no slide moved a piece. The piece comes to rest where
// the release is.
export function release (point, moved)
{
   if (!drag ?.size)
      return null;

   const rests = moved && slideTo (point);
   const slid  = rests && drag .by .some (v => v !== 0) ? { piece: drag .number, move: drag .by .map (v => v / 100) } : null;

   if (!slid)
      showMoved ([0, 0, 0]); // let go where nothing bears it: back where it was

   endDrag ();
   return slid;
}

// The box, in hundredths along the scene's axes, of the piece Ins over the view makes next.
export function setNewPieceSize (size)
{
   if (Array .isArray (size) && size .length === 3 && size .every (side => Number .isInteger (side) && side > 0))
      newPieceSize = [... size];
}

// Where a new piece would rest on the surface under the pointer, reported as newPiece.
export function placeNew ()
{
   let at = null;

   try
   {
      boxes ();

      const under = pointer ? surfaceAt (pointer, () => false) : null;

      if (under)
         at = restOn (world ?.index ?? new BoxIndex ([ ]), under .surface, newPieceSize, under .point,
            { free: shift, pixelsPerUnit: pixelsPerUnitAt (under .point .map (v => v / 100)) }) .box .min;
   }
   catch (error)
   {
      console .warn ("placing:", error);
   }

   report ("newPiece", { at });
}
