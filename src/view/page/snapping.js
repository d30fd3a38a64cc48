// Placing pieces in the view by their boxes. Every piece is a box in the scene's axes (x to the
// right, y up from the floor at 0, z towards the viewer); lengths are counted in hundredths of a
// unit, so that faces meet exactly and the editor takes the values as they are. Boxes are
// { min: [x, y, z], max: [x, y, z] }.

export const Reach = 20; // a snap never catches further than 0.2
export const Step  = 10; // otherwise a move goes in steps of 0.1
export const Near  = 100; // pieces this close across the move count for lining up
export const SnapPixels = 8; // a snap catches within this many pixels on the screen
export const PixelsPerUnit = 40; // the screen's scale when the caller names none: 8 px are 0.2
const Tolerance    = 1; // boxes that go into each other by no more than this only touch

const Rank = { touch: 0, level: 1, centre: 2 }; // the first of equally near snaps

export function hundredths (value)
{
   return Math .round (Number (value) * 100) || 0;
}

// The box of a piece line's velikost and poloha (scene units). The front-corner library scales
// a unit box about (0, 0, 1), so its pieces reach from (x, y, z + 1 - rz) to (x + rx, y + ry,
// z + 1); the back-corner library about (0, 0, -1), from (x, y, z - 1) to (x + rx, y + ry,
// z - 1 + rz). A negative size mirrors the box about that corner.
export function boxOf (size, position, backCorner)
{
   const corner    = [0, 0, backCorner ? -100 : 100];
   const direction = [1, 1, backCorner ? 1 : -1];
   const min = [ ], max = [ ];

   for (let a = 0; a < 3; ++ a)
   {
      const fixed  = hundredths (position [a]) + corner [a];
      const scaled = fixed + direction [a] * hundredths (size [a]);

      min [a] = Math .min (fixed, scaled);
      max [a] = Math .max (fixed, scaled);
   }

   return { min, max };
}

export function moved (box, axis, by)
{
   const min = [... box .min], max = [... box .max];

   min [axis] += by;
   max [axis] += by;

   return { min, max };
}

function othersOf (axis)
{
   return [0, 1, 2] .filter (a => a !== axis);
}

function overlapAlong (a, b, axis)
{
   return Math .min (a .max [axis], b .max [axis]) - Math .max (a .min [axis], b .min [axis]) > Tolerance;
}

// The minimum that centres an extent on a box along an axis; half a hundredth goes up.
function centredMin (on, axis, extent)
{
   return Math .floor ((on .min [axis] + on .max [axis] - extent + 1) / 2);
}

// A uniform grid over boxes, for the boxes near a box without looking at all of them. A box too
// big for a few cells is looked at every time. Cells are filed by a hash of their place: cells
// that share one only add boxes to look at.
export class BoxIndex
{
   static #mostCells = 64;

   constructor (boxes)
   {
      this .boxes = boxes;
      this .cells = new Map ();
      this .big   = [ ];
      this .seen  = new Uint32Array (boxes .length);
      this .visit = 0;

      let extents = 0;

      for (const box of boxes)
         extents += Math .max (... [0, 1, 2] .map (a => box .max [a] - box .min [a]));

      this .size = Math .max (Near, Math .ceil (extents / Math .max (1, boxes .length)));

      boxes .forEach ((box, i) =>
      {
         if (!this .#forCells (box, 0, key => this .#file (key, i)))
            this .big .push (i);
      });
   }

   #file (key, i)
   {
      const list = this .cells .get (key);

      if (list)
         list .push (i);
      else
         this .cells .set (key, [i]);
   }

   // Calls f with the key of each cell the box, grown by margin, reaches into; false without a
   // call when they are too many.
   #forCells (box, margin, f)
   {
      const from = box .min .map (v => Math .floor ((v - margin) / this .size));
      const to   = box .max .map (v => Math .floor ((v + margin) / this .size));

      if ((to [0] - from [0] + 1) * (to [1] - from [1] + 1) * (to [2] - from [2] + 1) > BoxIndex .#mostCells)
         return false;

      for (let i = from [0]; i <= to [0]; ++ i)
         for (let j = from [1]; j <= to [1]; ++ j)
            for (let k = from [2]; k <= to [2]; ++ k)
               f (Math .imul (i, 73856093) ^ Math .imul (j, 19349663) ^ Math .imul (k, 83492791));

      return true;
   }

   // The boxes that may lie within margin of the box, each once.
   near (box, margin)
   {
      const found = [ ];
      const visit = ++ this .visit;
      const take  = i =>
      {
         if (this .seen [i] !== visit)
         {
            this .seen [i] = visit;
            found .push (i);
         }
      };

      if (!this .#forCells (box, margin, key => this .cells .get (key) ?.forEach (take)))
         return this .boxes .map ((_, i) => i);

      this .big .forEach (take);

      return found;
   }
}

// The nearest way for the box to meet a neighbour along the axis: a face touching the neighbour's
// opposite face (their faces overlap), a face level with the neighbour's parallel one, or (unless
// faceOnly) the centres in line; each within SnapPixels on the screen (at pixelsPerUnit), never
// further than Reach. { by, kind, other, plane }, plane being where the faces or centres meet after
// the move, or null. skip (i) leaves box i out.
export function snapAlong (index, box, axis, skip = () => false, pixelsPerUnit = PixelsPerUnit, faceOnly = false)
{
   const [b, c]  = othersOf (axis);
   const extent  = box .max [axis] - box .min [axis];
   const reach   = snapReach (pixelsPerUnit);
   let best      = null;

   const consider = (by, kind, other, plane) =>
   {
      if (Math .abs (by) > reach)
         return;

      if (best && (Math .abs (by) > Math .abs (best .by) || (Math .abs (by) === Math .abs (best .by) && Rank [kind] >= Rank [best .kind])))
         return;

      best = { by, kind, other, plane };
   };

   for (const i of index .near (box, Near))
   {
      if (skip (i))
         continue;

      const other = index .boxes [i];

      if (overlapAlong (box, other, b) && overlapAlong (box, other, c))
      {
         consider (other .min [axis] - box .max [axis], "touch", i, other .min [axis]);
         consider (other .max [axis] - box .min [axis], "touch", i, other .max [axis]);
      }

      consider (other .min [axis] - box .min [axis], "level", i, other .min [axis]);
      consider (other .max [axis] - box .max [axis], "level", i, other .max [axis]);

      if (!faceOnly)
         consider (centredMin (other, axis, extent) - box .min [axis], "centre", i, (other .min [axis] + other .max [axis]) / 2);
   }

   return best;
}

// How far, in hundredths, a snap catches: SnapPixels at the screen's scale, never more than Reach.
export function snapReach (pixelsPerUnit = PixelsPerUnit)
{
   const reach = Math .floor (SnapPixels * 100 / pixelsPerUnit);

   return Number .isFinite (reach) && reach >= 0 ? Math .min (Reach, reach) : Reach;
}

// A snap that `by` hundredths from where the pointer is takes the place of the tenth `grid`
// hundredths from it only when it is no further: every tenth stays where the pointer points, and
// a hundredth comes only where the pointer is nearer to it than to any tenth.
function nearer (snap, grid)
{
   return snap && Math .abs (snap .by) <= Math .abs (grid) ? snap : null;
}

function stepped (value)
{
   return Math .round (value / Step) * Step || 0;
}

// Where a drag along the axis by `proposed` hundredths takes the box that was at `start`: onto the
// scene's 0.1 grid, or to a neighbour within reach that is nearer to the pointer than the grid's
// tenth; free turns the snapping off. The grid holds the piece's position, `position` hundredths
// along the axis at the start (the box's minimum when not named), so 0.85 goes to 0.8 or 0.9,
// never to 0.75 or 0.95. { by, snap }, snap being snapAlong's answer with its axis, or null.
export function snapDrag (index, start, axis, proposed,
   { free = false, skip, position = start .min [axis], pixelsPerUnit } = { })
{
   const grid = stepped (position + proposed) - position;
   const snap = free ? null : nearer (snapAlong (index, moved (start, axis, proposed), axis, skip, pixelsPerUnit), grid - proposed);

   if (snap)
      return { by: proposed + snap .by, snap: { ... snap, axis } };

   return { by: grid, snap: null };
}

// Where a drag by `proposed` hundredths takes a face of the box ({ axis, side }), the opposite
// face staying: to a size of whole tenths, or onto a parallel face of a neighbour within reach that
// is nearer to the pointer than that size; free (Shift) keeps to the tenths. The size stays within
// least..most. { by, exact, snap, box }: how far the face went, whether to the hundredth, the
// neighbour it met (snapAlong's answer with its axis) or null, and the box as it becomes.
export function snapFace (index, box, face, proposed, { free = false, skip, least = 10, most = 1000, pixelsPerUnit } = { })
{
   const { axis, side } = face;
   const extent = box .max [axis] - box .min [axis];
   const flat   = { min: [... box .min], max: [... box .max] };
   const pulled = extent + side * proposed;

   flat .min [axis] = flat .max [axis] = (side > 0 ? box .max [axis] : box .min [axis]) + proposed;

   // A face has no centre to line up along its axis: only faces catch.
   const grid   = side * (stepped (pulled) - pulled);
   const snap   = free ? null : nearer (snapAlong (index, flat, axis, skip, pixelsPerUnit, true), grid);
   const wanted = snap ? extent + side * (proposed + snap .by) : stepped (pulled);
   const size   = Math .min (most, Math .max (least, wanted));
   const sized  = { min: [... box .min], max: [... box .max] };

   if (side > 0)
      sized .max [axis] = sized .min [axis] + size;
   else
      sized .min [axis] = sized .max [axis] - size;

   return { by: side * (size - extent), exact: Boolean (snap), snap: snap && size === wanted ? { ... snap, axis } : null, box: sized };
}

// The face of the box that a point on its surface lies on: { axis: 1, side: 1 } for the top,
// axis 0 or 2 and side -1 or 1 for a side. The bottom counts as its nearest side.
export function faceAt (box, point)
{
   let face     = { axis: 1, side: 1 };
   let distance = Math .abs (point [1] - box .max [1]);

   for (const axis of [0, 2])
   {
      for (const side of [-1, 1])
      {
         const d = Math .abs (point [axis] - (side > 0 ? box .max [axis] : box .min [axis]));

         if (d < distance)
         {
            face     = { axis, side };
            distance = d;
         }
      }
   }

   return face;
}

// Where a box of `size` comes to rest on the surface under the pointer at `point`: on a piece's
// top face on top of it, on a side face beside it with the bottoms level, on the floor (surface
// null) standing on it. Along the axes the surface leaves free it is centred on the point, then put
// on the 0.1 grid, or snapped to a neighbour nearer than the grid's tenth. { box, snaps }.
export function restOn (index, surface, size, point, { free = false, skip, pixelsPerUnit } = { })
{
   const min = [0, 0, 0];
   let freeAxes = [0, 2];

   if (surface && surface .face .axis !== 1)
   {
      const { axis, side } = surface .face;

      min [axis] = side > 0 ? surface .box .max [axis] : surface .box .min [axis] - size [axis];
      min [1]    = surface .box .min [1];
      freeAxes   = [2 - axis];
   }
   else if (surface)
   {
      min [1] = surface .box .max [1];
   }

   for (const a of freeAxes)
      min [a] = Math .round (point [a] - size [a] / 2);

   let box = { min, max: min .map ((v, a) => v + size [a]) };
   const snaps = [ ];

   for (const axis of freeAxes)
   {
      const grid = stepped (box .min [axis]) - box .min [axis];
      const snap = free ? null : nearer (snapAlong (index, box, axis, skip, pixelsPerUnit), grid);

      if (snap)
         snaps .push ({ ... snap, axis });

      box = moved (box, axis, snap ? snap .by : grid);
   }

   return { box, snaps };
}

// The boxes the box touches face to face, in index order, and whether it stands on the floor.
export function touching (index, box, skip = () => false)
{
   const pieces = [ ];

   for (const i of index .near (box, Tolerance))
   {
      const other = index .boxes [i];

      if (skip (i))
         continue;

      const touches = [0, 1, 2] .some (axis =>
      {
         const [b, c] = othersOf (axis);

         return (Math .abs (box .min [axis] - other .max [axis]) <= Tolerance || Math .abs (box .max [axis] - other .min [axis]) <= Tolerance) &&
            overlapAlong (box, other, b) && overlapAlong (box, other, c);
      });

      if (touches)
         pieces .push (i);
   }

   return { pieces: pieces .sort ((a, b) => a - b), floor: box .min [1] === 0 };
}

// A short line in the plane of a snap, from the neighbour's centre to the box's, in scene units;
// where the two centres meet there, along the neighbour's face.
export function guideLine (box, other, axis, plane)
{
   const centre = b => b .min .map ((v, a) => (v + b .max [a]) / 2);
   const from   = centre (other);
   const to     = centre (box);

   from [axis] = to [axis] = plane;

   if (from .every ((v, a) => v === to [a]))
   {
      const along = othersOf (axis) [0];

      from [along] = other .min [along];
      to [along]   = other .max [along];
   }

   return [from .map (v => v / 100), to .map (v => v / 100)];
}

// Whether the box goes into another by more than 0.01 along every axis.
export function overlapsAny (index, box, skip = () => false)
{
   return index .near (box, 0) .some (i => !skip (i) && [0, 1, 2] .every (axis => overlapAlong (box, index .boxes [i], axis)));
}
