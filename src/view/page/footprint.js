// A new piece drawn as its footprint on a face: the face a ray from the camera meets among the
// pieces' boxes and the floor, the footprint's corners in that face's plane on the scene's tenths or
// on a neighbour's face or centre line, the piece's box from the footprint, and the footprint's
// outline in the piece's shape. Boxes and points are in hundredths along the scene's axes
// (snapping.js); a ray is { from, along } in scene units. A face is { axis, side, at }: the axis it
// faces along, +1 or -1, and where its plane lies.
import { PixelsPerUnit, Step, snapAlong } from "./snapping.js";

export const Least = 10; // a footprint narrower than a tenth makes nothing
export const Most  = 1000; // no side of a piece is longer than 10
export const SnapPixels = 8; // a corner catches a neighbour's face or centre within this many pixels

// The shapes in the palette's order.
export const Shape = { cube: 0, cuboid: 1, cylinder: 2, cone: 3, sphere: 4, pyramid: 5, prism: 6 };

const Floor = { axis: 1, side: 1, at: 0 };

// The two axes that lie in a face's plane: along the floor or a top x and z; on a side the other
// side axis and y, so that the second axis of a side points up.
export function planeAxes (face)
{
   return face .axis === 1 ? [0, 2] : [2 - face .axis, 1];
}

// Where the ray first enters a box through its top or a side, or meets the floor, and what it
// meets: { face, piece, point }, piece being the box's index or -1 for the floor; null where it
// meets neither (the sky, or a box's bottom seen from below). skip (i) leaves box i out.
export function surfaceUnder ({ from, along }, boxes, skip = () => false)
{
   let best = null;

   boxes .forEach ((box, piece) =>
   {
      if (!box || skip (piece))
         return;

      let enter = -Infinity, exit = Infinity, axis = -1;

      for (let a = 0; a < 3; ++ a)
      {
         const [low, high] = [box .min [a] / 100, box .max [a] / 100];

         if (along [a] === 0)
         {
            if (from [a] < low || from [a] > high)
               return;

            continue;
         }

         const [near, far] = [(low - from [a]) / along [a], (high - from [a]) / along [a]] .sort ((p, q) => p - q);

         if (near > enter)
            [enter, axis] = [near, a];

         exit = Math .min (exit, far);
      }

      // A box the camera stands in is not seen from outside.
      if (axis < 0 || enter > exit || enter < 0 || (best && enter >= best .distance))
         return;

      const side = along [axis] > 0 ? -1 : 1;

      best = { distance: enter, piece, face: { axis, side, at: side > 0 ? box .max [axis] : box .min [axis] } };
   });

   if (!(best ?.face .axis === 1 && best .face .side < 0))
   {
      const floor = along [1] < 0 && from [1] > 0 ? -from [1] / along [1] : Infinity;

      if (floor < (best ?.distance ?? Infinity))
         best = { distance: floor, piece: -1, face: Floor };
   }

   if (!best || best .distance === Infinity || (best .face .axis === 1 && best .face .side < 0))
      return null;

   return { face: best .face, piece: best .piece, point: pointAt ({ from, along }, best .distance, best .face) };
}

function pointAt ({ from, along }, distance, face)
{
   const point = from .map ((v, a) => Math .round ((v + distance * along [a]) * 100));

   point [face .axis] = face .at;

   return point;
}

// Where the ray meets the face's plane ahead of the camera, or null.
export function onPlane (ray, face)
{
   const { from, along } = ray;
   const distance = (face .at / 100 - from [face .axis]) / along [face .axis];

   return Number .isFinite (distance) && distance > 0 ? pointAt (ray, distance, face) : null;
}

function stepped (value)
{
   return Math .round (value / Step) * Step || 0;
}

// A corner at the point: along each axis of the face's plane on the scene's tenths, or on a
// neighbour's face or centre line within SnapPixels (at pixelsPerUnit) that is no further from the
// pointer than that tenth, so that every tenth stays where the pointer points. free (Shift) keeps
// to the tenths. { corner, snaps }, each snap snapAlong's answer with its axis.
export function cornerAt (index, point, face, { free = false, pixelsPerUnit = PixelsPerUnit } = { })
{
   const corner = [... point];
   const snaps  = [ ];
   const reach  = SnapPixels * 100 / pixelsPerUnit;

   corner [face .axis] = face .at;

   for (const axis of planeAxes (face))
   {
      const grid = stepped (point [axis]) - point [axis];
      const snap = free ? null : snapAlong (index, { min: point, max: point }, axis, undefined, pixelsPerUnit);

      if (snap && Math .abs (snap .by) <= Math .min (reach, Math .abs (grid)))
      {
         corner [axis] = point [axis] + snap .by;
         snaps .push ({ ... snap, axis });
      }
      else
         corner [axis] = point [axis] + grid;
   }

   return { corner, snaps };
}

// The box of a piece drawn from corner `from` to corner `to` on the face, standing on it (against
// it, on a side) as deep as `size` along the face's axis, size being the palette's box for the
// shape; a cube keeps equal sides, the larger of the drag's two; sides longer than Most are cut
// short. Null for a footprint narrower than Least either way.
export function drawnBox (face, from, to, shape, size)
{
   const [u, v] = planeAxes (face);
   const drag   = [u, v] .map (a => Math .max (-Most, Math .min (Most, to [a] - from [a])));

   if (shape === Shape .cube)
   {
      const side = Math .max (... drag .map (Math .abs));

      drag .forEach ((d, i) => { drag [i] = Math .sign (d || 1) * side; });
   }

   if (drag .some (d => Math .abs (d) < Least))
      return null;

   const depth = shape === Shape .cube ? Math .abs (drag [0]) : Math .max (Least, Math .min (Most, size [face .axis]));
   const min   = [0, 0, 0], max = [0, 0, 0];

   [u, v] .forEach ((a, i) =>
   {
      min [a] = Math .min (from [a], from [a] + drag [i]);
      max [a] = Math .max (from [a], from [a] + drag [i]);
   });

   min [face .axis] = face .side > 0 ? face .at : face .at - depth;
   max [face .axis] = face .side > 0 ? face .at + depth : face .at;

   return { min, max };
}

// Points around an ellipse in the unit square.
function ellipse (count = 32)
{
   return Array .from ({ length: count }, (_, i) =>
      [0.5 + 0.5 * Math .cos (2 * Math .PI * i / count), 0.5 + 0.5 * Math .sin (2 * Math .PI * i / count)]);
}

const Square   = [[0, 0], [1, 0], [1, 1], [0, 1]];
const Triangle = [[0, 0], [1, 0], [0.5, 1]]; // the second axis of a side points up

// The footprint of a shape on a face as the shape's section there, in the unit square over the
// face's plane axes: { fill, lines }, the outline to fill and the edges drawn inside it (a
// pyramid's to its apex, a prism's ridge). Pieces stand upright: from above a cylinder, cone or
// sphere is round; from a side a cone or pyramid is a triangle, and a prism (its ridge along z)
// from its ends.
export function outlineOf (shape, face)
{
   const top = face .axis === 1;

   switch (shape)
   {
      case Shape .cylinder:
         return { fill: top ? ellipse () : Square, lines: [ ] };
      case Shape .cone:
         return { fill: top ? ellipse () : Triangle, lines: [ ] };
      case Shape .sphere:
         return { fill: ellipse (), lines: [ ] };
      case Shape .pyramid:
         return top ? { fill: Square, lines: [[[0, 0], [1, 1]], [[1, 0], [0, 1]]] } : { fill: Triangle, lines: [ ] };
      case Shape .prism:
         if (top)
            return { fill: Square, lines: [[[0.5, 0], [0.5, 1]]] };

         return { fill: face .axis === 2 ? Triangle : Square, lines: [ ] };
      default:
         return { fill: Square, lines: [ ] };
   }
}

// A point of the unit square over the footprint of the box on the face, in scene units.
export function footprintPoint (box, face, [s, t])
{
   const [u, v] = planeAxes (face);
   const point  = [0, 0, 0];

   point [u] = (box .min [u] + s * (box .max [u] - box .min [u])) / 100;
   point [v] = (box .min [v] + t * (box .max [v] - box .min [v])) / 100;
   point [face .axis] = face .at / 100;

   return point;
}
