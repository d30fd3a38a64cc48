// Placing pieces with the pointer: a drag of a piece's arrow snaps to its neighbours, a selected
// piece pressed on its body slides over the surfaces under the pointer, Ins asks where a new piece
// would rest, and selected pieces that go into others are outlined in red. The box arithmetic is
// snapping.js; this module moves X_ITE's nodes and reports to the program.
import { browser } from "./browser.js";
import { report } from "./host.js";
import { instanceOf } from "./instances.js";
import { shownBoxes, sizeAndPosition } from "./overlaps.js";
import { pieceHit } from "./picking.js";
import { bodyOf, pathTo, shownPieces } from "./sceneGraph.js";
import { pixelsPerUnitAt } from "./screen.js";
import { isSelected } from "./selection.js";
import { showSnapGuide } from "./snapGuide.js";
import { BoxIndex, hundredths, faceAt, moved as movedBox, restOn, snapDrag, touching } from "./snapping.js";

const sensorAxes = [["ROVOVLx", 0], ["ROVOVLy", 1], ["ROVOVLz", 2]];
const moverNames = ["POSx", "POSy", "POSz"];
let newPieceSize = [100, 100, 100]; // the box of the piece Ins makes, as the editor's palette says

let world   = null; // { lines, boxes, index } of the lines last looked at
let drag    = null; // the piece being dragged or slid
let pointer = null; // where the pointer last was over the view, in X_ITE's pixels
let shift   = false;
let arrowLook = false; // the press may have been on an arrow, not looked at yet

const exactly = new WeakSet (); // instances that the view placed to the hundredth

// The boxes of the shown pieces, kept while their lines stay.
function boxes ()
{
   world = shownBoxes ();

   return world;
}

// How far the piece is from where its line puts it, in scene units.
function displacement (piece)
{
   const { matrix: path } = bodyOf (piece);
   const origin = path .multVecMatrix (new X3D .Vector3 (0, 0, 0));

   return origin .subtract (piece .getField ("poloha") .getValue ());
}

// Moves the piece by `by` (scene units) with one of its movers.
function moveBy (piece, name, by)
{
   const body  = piece .getBody ();
   const mover = body .getNamedNode (name) .getValue ();
   const path  = pathTo (body .getRootNodes (), mover, X3D .Matrix4 .IDENTITY .copy ());
   const local = path .copy () .inverse () .multDirMatrix (by .copy ());

   mover ._translation = mover ._translation .getValue () .copy () .add (local);
}

// The screen's pixels for a unit at the middle of a box.
function scaleAt (box)
{
   return pixelsPerUnitAt (box .min .map ((v, a) => (v + box .max [a]) / 200));
}

function hundredthsOf (vector)
{
   return [vector .x, vector .y, vector .z] .map (v => Math .round (v * 100));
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

// Drags with the arrows: X_ITE's sensor moves one mover; the move is put right at once. The
// movers' matrices follow their fields only after the events, so the piece's place is reckoned
// from the field's value.
function followArrow (piece, number, axis)
{
   const { index, boxes: all } = world;
   const start = displacement (piece);
   const moved = hundredthsOf (start);
   const from  = all [number - 1];
   const begin = { min: from .min .map ((v, a) => v + moved [a]), max: from .max .map ((v, a) => v + moved [a]) };
   const body  = piece .getBody ();

   drag = { piece, number, from, position: sizeAndPosition (world .lines [number - 1]) [1] .map (hundredths), skip: i => i === number - 1, movers: [ ] };

   for (const name of moverNames)
   {
      const mover = body .getNamedNode (name) .getValue ();
      const field = mover ._translation;
      const path  = pathTo (body .getRootNodes (), mover, X3D .Matrix4 .IDENTITY .copy ());
      const back  = path .copy () .inverse ();
      const first = field .getValue () .copy ();
      const key   = Symbol ();

      field .addFieldCallback (key, () =>
      {
         if (drag ?.piece !== piece)
            return;

         const now      = field .getValue () .copy ();
         const along    = path .multDirMatrix (now .copy () .subtract (first)) .add (start);
         const place    = [along .x, along .y, along .z] [axis];
         const proposed = place * 100 - moved [axis];
         const { by, snap } = snapDrag (index, begin, axis, proposed,
            { free: shift, skip: drag .skip, position: drag .position [axis] + moved [axis], pixelsPerUnit: scaleAt (begin) });
         const wrong    = (moved [axis] + by) / 100 - place;
         const box      = { min: [... begin .min], max: [... begin .max] };

         box .min [axis] += by;
         box .max [axis] += by;

         // Fields hold single precision: a place within a ten-thousandth is where it should be.
         if (Math .abs (wrong) > 1e-4)
         {
            const correction = new X3D .Vector3 (0, 0, 0);

            correction [["x", "y", "z"] [axis]] = wrong;
            field .setValue (now .add (back .multDirMatrix (correction)));
         }

         showGuide (snap, box);
         tellMoving (box);
      });

      drag .movers .push (() => field .removeFieldCallback (key));
   }

   exactly .add (piece);
}

// The number of the piece whose arrow X_ITE holds pressed, or 0.
export function arrowPressedPiece ()
{
   return arrowPressed () ?.number ?? 0;
}

// The piece whose arrow X_ITE took the press on, and along which axis it moves.
function arrowPressed ()
{
   const pieces = shownPieces ();

   for (let n = 0; n < pieces .length; ++ n)
   {
      const piece = pieces [n];

      if (piece .kind) // a stand-in has no sensors
         continue;

      for (const [name, axis] of sensorAxes)
      {
         try
         {
            if (piece .getBody () .getNamedNode (name) .getValue () ._isActive .getValue ())
               return { piece, number: n + 1, axis };
         }
         catch { /* a library without this sensor */ }
      }
   }

   return null;
}

// The surface under the pointer: a piece's face or the floor, with the point on it in
// hundredths; null where the pointer points at neither.
function surfaceAt (at, skipNumber)
{
   const layer = browser .getActiveLayer ();

   if (!layer || !browser .touch (at .x, at .y))
   {
      const viewpoint = layer ?.getViewpoint ();

      return viewpoint ? floorAt (layer, viewpoint) : null;
   }

   const hit = browser .getHit ();
   const on  = pieceHit (hit);

   if (on ?.body && on .piece !== skipNumber && world ?.boxes [on .piece - 1])
   {
      const point = hundredthsOf (hit .viewMatrix .copy () .inverse () .multVecMatrix (hit .point .copy ()));
      const box   = world .boxes [on .piece - 1];

      return { surface: { box, face: faceAt (box, point) }, point };
   }

   return floorAt (layer, layer .getViewpoint ());
}

// Where the pointer's ray meets the floor, if it points down at it.
function floorAt (layer, viewpoint)
{
   const ray    = layer .getHitRay ();
   const camera = viewpoint .getCameraSpaceMatrix ();
   const from   = camera .multVecMatrix (ray .point .copy ());
   const along  = camera .multDirMatrix (ray .direction .copy ());

   if (!(along .y < 0 && from .y > 0))
      return null;

   const t = -from .y / along .y;

   return { surface: null, point: [from .x + t * along .x, 0, from .z + t * along .z] .map (v => Math .round (v * 100)) };
}

// A selected piece pressed on its body follows the pointer over the surfaces.
function beginSlide (number)
{
   const piece = instanceOf (number);
   const tvar  = piece .getBody () .getNamedNode ("TVAR") .getValue ();
   const from  = world .boxes [number - 1];

   tvar ._pointerEvents = false; // the pointer looks through it at what lies beneath
   exactly .add (piece);
   drag = {
      piece, number, from, slid: false,
      position: sizeAndPosition (world .lines [number - 1]) [1] .map (hundredths),
      size: from .max .map ((v, a) => v - from .min [a]),
      skip: i => i === number - 1,
      movers: [() => { tvar ._pointerEvents = true; }],
      shown: displacement (piece), // where the piece is shown, its matrices being late
   };
}

function slideTo (at)
{
   const under = surfaceAt (at, drag .number);

   if (!under)
      return;

   const { box, snaps } = restOn (world .index, under .surface, drag .size, under .point,
      { free: shift, skip: drag .skip, pixelsPerUnit: pixelsPerUnitAt (under .point .map (v => v / 100)) });
   const wanted = new X3D .Vector3 (... box .min .map ((v, a) => (v - drag .from .min [a]) / 100));

   moveBy (drag .piece, "POSx", wanted .copy () .subtract (drag .shown));
   drag .shown = wanted;
   drag .box   = box;
   drag .slid = true;
   showGuide (snaps [0] ?? null, box);
   tellMoving (box);
}

// A drag with one of the page's own arrows (handles.js): the piece follows the pointer along the
// axis, snapped as X_ITE's arrows snap it. False when the piece cannot be dragged.
export function beginArrowDrag (number, axis)
{
   const piece = instanceOf (number);

   if (!piece || !boxes () ?.boxes [number - 1])
      return false;

   const shown = displacement (piece);
   const moved = hundredthsOf (shown);
   const from  = world .boxes [number - 1];

   exactly .add (piece);
   drag = {
      piece, number, from, axis, shown, moved, started: shown,
      begin: { min: from .min .map ((v, a) => v + moved [a]), max: from .max .map ((v, a) => v + moved [a]) },
      position: sizeAndPosition (world .lines [number - 1]) [1] .map (hundredths),
      skip: i => i === number - 1,
      movers: [ ],
   };
   drag .box = drag .begin;
   return true;
}

// The pointer went `along` scene units along the arrow's axis since the press; free: Shift held.
export function arrowDragTo (along, free)
{
   if (!drag ?.begin)
      return;

   const { axis, begin, moved } = drag;
   const { by, snap } = snapDrag (world .index, begin, axis, Math .round (along * 100),
      { free, skip: drag .skip, position: drag .position [axis] + moved [axis], pixelsPerUnit: scaleAt (begin) });
   const box    = movedBox (begin, axis, by);
   const wanted = new X3D .Vector3 (... box .min .map ((v, a) => (v - drag .from .min [a]) / 100));

   moveBy (drag .piece, "POSx", wanted .copy () .subtract (drag .shown));
   drag .shown = wanted;
   drag .box   = box;
   showGuide (snap, box);
   tellMoving (box);
}

// The end of an arrow drag: how far the piece went from its line's place, in scene units, or null
// when it did not move. A drag not done (the pointer was cancelled) puts the piece back.
export function endArrowDrag (done = true)
{
   const box  = drag ?.begin ? drag .box : null;
   const from = drag ?.from;

   if (box && !done)
      moveBy (drag .piece, "POSx", drag .started .copy () .subtract (drag .shown));

   endDrag ();

   if (!box || box .min .every ((v, a) => v === from .min [a]))
      return null;

   return box .min .map ((v, a) => (v - from .min [a]) / 100);
}

// Where the dragged piece is shown while a drag moves it, or null.
export function draggedBox (number)
{
   return drag ?.number === number ? drag .box ?? null : null;
}

function endDrag ()
{
   for (const undo of drag ?.movers ?? [ ])
      undo ();

   drag = null;

   showSnapGuide (null);

   report ("moving", { piece: 0 });
}

let slideWaiting = null;

// The press on the view: a selected piece's body starts a slide (the camera stays), and
// true says so; on (the press's piece) may be found here.
export function press (event, on)
{
   shift     = event .shiftKey;
   arrowLook = event .button === 0 && !on ?.body;

   if (event .button !== 0 || event .ctrlKey || !on ?.body || !isSelected (on .piece) || !boxes ())
      return false;

   beginSlide (on .piece);
   event .preventDefault ();
   return true;
}

// Each move of the pointer over the view.
export function move (event, at)
{
   pointer = at;
   shift   = event .shiftKey;

   if (!event .buttons)
      return;

   if (drag ?.from)
   {
      event .preventDefault ();

      // One slide a frame, to the pointer's newest place.
      if (!slideWaiting)
         requestAnimationFrame (() => { const at = slideWaiting; slideWaiting = null; if (drag ?.size) slideTo (at); });

      slideWaiting = at;
      return;
   }

   // The first move after a press on an arrow: the drag starts.
   if (!drag && arrowLook && boxes ())
   {
      arrowLook = false;

      const pressed = arrowPressed ();

      if (pressed)
         followArrow (pressed .piece, pressed .number, pressed .axis);
   }
}

export function leave ()
{
   pointer = null;
}

// The release: whether a slide moved the piece (its drag is to be reported).
export function release ()
{
   const slid = drag ?.slid ?? false;

   arrowLook = false;

   if (drag)
      endDrag ();

   return slid;
}

// Whether the piece was put where it is to the hundredth.
export function exact (piece)
{
   return exactly .has (piece);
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

      const under = pointer ? surfaceAt (pointer, 0) : null;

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
