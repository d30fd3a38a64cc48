// Drawing a new piece in the view: while the editor has drawing on, a drag on the floor or on a
// piece's top or side face draws the footprint of a piece of the palette's shape and colour on it,
// and the release reports the piece's box ("drawn", with where the press was and the camera, which
// the program checks against the press and release it saw and its own reckoning of the surface). What lies under the pointer is found against the pieces'
// boxes as their lines give them, never in the scene's nodes. A click picks as it does without
// drawing; a press on the sky turns the camera. The arithmetic is footprint.js.
import { Shape, cornerAt, drawnBox, footprintPoint, onPlane, outlineOf, surfaceUnder } from "./footprint.js";
import { project } from "./handleGeometry.js";
import { isHidden } from "./hiding.js";
import { report } from "./host.js";
import { shownBoxes } from "./overlaps.js";
import { rayThrough } from "./rays.js";
import { camera, keep, overlayWithPointer, pixelsPerUnitAt, pointOf, reported, viewCanvas } from "./screen.js";
import { showSnapGuide } from "./snapGuide.js";
import { BoxIndex } from "./snapping.js";

// What the editor says: drawing on or off, the palette's shape, colour (0xBBGGRR) and the box of
// the piece it makes, and a footprint drawn by keys ({ face, box }) or null.
let drawing = { on: false, shape: Shape .cube, colour: 0xffffff, size: [100, 100, 100], footprint: null };
let held    = null; // the footprint the pointer draws: { face, piece, from, to, box, start, at }
let world   = null; // { boxes, index } at the press
let overlay = null;
let drawn   = "";

export function setDrawing (told)
{
   if (told === null || typeof told !== "object")
      return;

   const size = Array .isArray (told .size) && told .size .length === 3 && told .size .every (n => Number .isInteger (n) && n > 0) ? [... told .size] : drawing .size;
   const footprint = told .footprint ?.face && told .footprint ?.box ? told .footprint : null;

   drawing = {
      on: told .on === true,
      shape: Number .isInteger (told .shape) ? told .shape : Shape .cube,
      colour: Number .isInteger (told .colour) ? told .colour & 0xffffff : 0xffffff,
      size, footprint,
   };

   if (!drawing .on && held)
      end ();
}

function corner (point, face, event)
{
   return cornerAt (world .index, point, face, { free: event .shiftKey, pixelsPerUnit: pixelsPerUnitAt (point .map (v => v / 100)) });
}

function press (event)
{
   // A handle took the press first.
   if (!drawing .on || held || event .button !== 0 || event .ctrlKey || event .defaultPrevented)
      return;

   const shown = shownBoxes ();

   world = { boxes: shown ?.boxes ?? [ ], index: shown ?.index ?? new BoxIndex ([ ]) };

   const at    = pointOf (event);
   const view  = camera ();
   const ray   = view && rayThrough (view, at);
   const under = ray && surfaceUnder (ray, world .boxes, i => isHidden (i + 1));

   if (!under)
      return;

   keep (event);

   const from = corner (under .point, under .face, event) .corner;

   held = { face: under .face, piece: under .piece, from, to: from, box: null, start: at, at, view, moved: false };
   viewCanvas () .setPointerCapture ?.(event .pointerId);
}

function sizeOf (box)
{
   return box .min .map ((v, a) => box .max [a] - v);
}

function drag (event)
{
   if (!held)
      return;

   keep (event);

   const at    = pointOf (event);
   const ray   = rayThrough (held .view, at);
   const point = ray && onPlane (ray, held .face);

   held .moved ||= Math .hypot (at [0] - held .start [0], at [1] - held .start [1]) > 2;

   if (!point)
      return;

   const { corner: to, snaps } = corner (point, held .face, event);
   const snap = snaps .find (s => world .boxes [s .other]);

   held .to  = to;
   held .box = drawnBox (held .face, held .from, to, drawing .shape, drawing .size);

   showSnapGuide (held .box && snap ? snap : null, held .box, snap ? world .boxes [snap .other] : null);
   report ("drawing", { piece: world .boxes .length + 1, size: held .box ? sizeOf (held .box) : null });
}

function end ()
{
   held = null;
   showSnapGuide (null);
   report ("drawing", { piece: 0 });
}

// The release makes the piece drawn; a release without a move is a click, which picks.
function release (event)
{
   if (!held)
      return;

   keep (event);

   const { box, at, moved, piece, view } = held;
   const shot = { at, camera: reported (view) };

   end ();

   if (event .type !== "pointerup")
      return;

   if (box)
      report ("drawn", { min: box .min, size: sizeOf (box), cube: drawing .shape === Shape .cube, ... shot });
   else if (!moved && piece >= 0)
      report ("picked", { piece: piece + 1, ctrl: false, shift: event .shiftKey, ... shot });
   else if (!moved)
      report ("sky", shot);
}

function colourText (colour)
{
   return "rgb(" + [colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff] .join (", ");
}

// The footprint on the screen in the shape's outline, filled with the palette's colour.
function drawFootprint (context, { face, box })
{
   const view = camera ();

   if (!view)
      return;

   const { fill, lines } = outlineOf (drawing .shape, face);
   const onScreen = points => points .map (p => project (view, footprintPoint (box, face, p)));
   const path = points =>
   {
      const screen = onScreen (points);

      if (screen .some (p => !p))
         return false;

      context .moveTo (screen [0] .x, screen [0] .y);
      screen .slice (1) .forEach (p => context .lineTo (p .x, p .y));
      return true;
   };

   context .beginPath ();

   if (!path (fill))
      return;

   context .closePath ();
   context .fillStyle = colourText (drawing .colour) + ", 0.55)";
   context .fill ();

   for (const line of lines)
      path (line);

   context .strokeStyle = "rgba(0, 0, 0, 0.85)";
   context .lineWidth   = 2;
   context .stroke ();
}

function draw ()
{
   const canvas = viewCanvas ();
   const ratio  = window .devicePixelRatio || 1;

   if (!canvas)
      return;

   const width  = Math .round (canvas .clientWidth * ratio);
   const height = Math .round (canvas .clientHeight * ratio);
   const shown  = held ?.box ? { face: held .face, box: held .box } : drawing .on ? drawing .footprint : null;
   const view   = shown && camera ();
   const look   = JSON .stringify ([width, height, shown, drawing .shape, drawing .colour, view && project (view, [0, 0, 0])]);

   if (look === drawn)
      return;

   drawn = look;

   if (overlay .width !== width || overlay .height !== height)
      [overlay .width, overlay .height] = [width, height];

   const context = overlay .getContext ("2d");

   context .setTransform (ratio, 0, 0, ratio, 0, 0);
   context .clearRect (0, 0, width, height);

   if (shown)
      drawFootprint (context, shown);
}

// The canvas over the view and the listeners; after the handles', so that a handle's press goes
// to the handle.
export function followDrawing ()
{
   overlay = overlayWithPointer ("drawing", { press, drag, release, draw });
}
