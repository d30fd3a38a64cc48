// The handles of a selected piece as the screen shows them: a size handle on each face it can grow
// from and a move arrow along each axis, of one size on the screen however near the piece is.
// Boxes are in hundredths along the scene's axes (snapping.js); screen points are the view's CSS
// pixels, y downwards. A camera is { toCamera ([x, y, z]) → [x, y, z], fieldOfView, width,
// height }: the scene's points in the viewpoint's space (looking along -z) and its perspective.

export const ArrowLength = 70; // pixels, beyond the gap
export const ArrowGap    = 14; // pixels between a face's size handle and its arrow
export const HandleRadius = 8; // a size handle is hit within this many pixels (16 across)
export const ArrowReach   = 7; // an arrow is hit within this many pixels of its line (14 across)
const EndOn = 0.15; // an axis whose pixels per unit are below this share of the screen's looks at the viewer

export const Faces = [
   { name: "+x", axis: 0, side: 1 }, { name: "-x", axis: 0, side: -1 },
   { name: "+y", axis: 1, side: 1 },
   { name: "+z", axis: 2, side: 1 }, { name: "-z", axis: 2, side: -1 },
];

// Pixels a scene unit takes on the screen at `depth` units in front of the camera.
export function pixelsPerUnit (fieldOfView, width, height, depth)
{
   const scale = Math .min (width, height) / (2 * depth * Math .tan (fieldOfView / 2));

   return Number .isFinite (scale) && scale > 0 ? scale : null;
}

// The screen point of a scene point, with its depth; null behind the camera.
export function project (camera, point)
{
   const [x, y, z] = camera .toCamera (point);
   const scale     = pixelsPerUnit (camera .fieldOfView, camera .width, camera .height, -z);

   if (!(z < 0) || !scale)
      return null;

   return { x: camera .width / 2 + x * scale, y: camera .height / 2 - y * scale, depth: -z, scale };
}

// The centre of a box's face, in scene units.
function faceCentre (box, face)
{
   return box .min .map ((v, a) => a === face .axis ? (face .side > 0 ? box .max [a] : v) / 100 : (v + box .max [a]) / 200);
}

// How the screen moves for a unit along the axis from a scene point: pixels as { x, y }.
function screenAxis (camera, point, axis)
{
   const from = project (camera, point);
   const step = [... point];

   step [axis] += 0.01;

   const to = project (camera, step);

   return from && to ? { x: (to .x - from .x) * 100, y: (to .y - from .y) * 100, scale: from .scale } : null;
}

// The handles of the box numbered `piece`: { kind: "size", face, at } on each face, and
// { kind: "move", axis, from, to } beyond the face towards each axis' growth; each with perUnit,
// the screen's pixels for a unit along its axis. Handles along an axis that points at the viewer
// are left out: they would have no length.
export function handlesOf (camera, box, piece)
{
   const handles = [ ];

   for (const face of Faces)
   {
      const point   = faceCentre (box, face);
      const at      = project (camera, point);
      const perUnit = screenAxis (camera, point, face .axis);

      if (!at || !perUnit || Math .hypot (perUnit .x, perUnit .y) < EndOn * perUnit .scale)
         continue;

      handles .push ({ kind: "size", piece, face, at: [at .x, at .y], perUnit });

      if (face .side < 0)
         continue;

      const length = Math .hypot (perUnit .x, perUnit .y);
      const unit   = [perUnit .x / length, perUnit .y / length];
      const along  = d => [at .x + unit [0] * d, at .y + unit [1] * d];

      handles .push ({ kind: "move", piece, axis: face .axis, from: along (ArrowGap), to: along (ArrowGap + ArrowLength), perUnit });
   }

   return handles;
}

function distanceToSegment ([px, py], [ax, ay], [bx, by])
{
   const dx = bx - ax, dy = by - ay;
   const t  = Math .max (0, Math .min (1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy || 1)));

   return Math .hypot (px - ax - t * dx, py - ay - t * dy);
}

// The handle under the screen point, or null: the nearest size handle within HandleRadius, else
// the nearest arrow within ArrowReach.
export function handleAt (handles, point)
{
   let best = null, nearest = Infinity;

   for (const handle of handles .filter (h => h .kind === "size"))
   {
      const d = Math .hypot (point [0] - handle .at [0], point [1] - handle .at [1]);

      if (d <= HandleRadius && d < nearest)
         [best, nearest] = [handle, d];
   }

   if (best)
      return best;

   for (const handle of handles .filter (h => h .kind === "move"))
   {
      const d = distanceToSegment (point, handle .from, handle .to);

      if (d <= ArrowReach && d < nearest)
         [best, nearest] = [handle, d];
   }

   return best;
}

// How far the pointer went along the handle's axis, in scene units, for a move of (dx, dy) pixels.
export function unitsAlong (handle, dx, dy)
{
   const { x, y } = handle .perUnit;

   return (dx * x + dy * y) / (x * x + y * y);
}
