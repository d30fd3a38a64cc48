// Drawing a piece: the face under the pointer among the boxes, the corners on tenths or on a
// neighbour, the drawn piece's box for each kind of face and shape, and its outline.
import { test } from "node:test";
import assert from "node:assert/strict";

import { Shape, cornerAt, drawnBox, onPlane, outlineOf, surfaceUnder } from "../../src/view/page/footprint.js";
import { BoxIndex } from "../../src/view/page/snapping.js";

function box (text)
{
   const v = text .split (" ") .map (n => Math .round (Number (n) * 100));

   return { min: v .slice (0, 3), max: v .slice (3) };
}

const text  = b => [... b .min, ... b .max] .map (v => v / 100) .join (" ");
const scene = [box ("0 0 0 8 0.2 6"), box ("0 0.2 0 8 2.7 0.2"), box ("10 0 0 11 1 1")];

// A ray from `from` towards `to`, in scene units.
function ray (from, to)
{
   return { from, along: to .map ((v, a) => v - from [a]) };
}

test ("the face under the pointer: a top, a side, the floor, nothing", () =>
{
   const rows = [
      // from, towards, pieces left out → piece, face, point
      [[4, 10, 3], [4, 0, 3], [ ], 0, "1 1 20", "400 20 300"],          // the floor piece's top
      [[4, 10, 0.1], [4, 0, 0.1], [ ], 1, "1 1 270", "400 270 10"],      // the wall's top, before the floor's
      [[4, 1, 9], [4, 1, -1], [ ], 1, "2 1 20", "400 100 20"],           // the wall's +z side
      [[20, 0.5, 0.5], [0, 0.5, 0.5], [ ], 2, "0 1 1100", "1100 50 50"], // the block's +x side
      [[20, 5, 20], [20, 0, 21], [ ], -1, "1 1 0", "2000 0 2100"],       // the floor
      [[4, 10, 3], [4, 0, 3], [0], -1, "1 1 0", "400 0 300"],            // the floor piece hidden: the floor
      [[4, 1, 9], [4, 2, 9], [ ], null],                                 // the sky
      [[10.5, -1, 0.5], [10.5, 0, 0.5], [ ], null],                      // a bottom, from below
      [[0.5, 0.1, 0.1], [0.5, 5, 0.1], [ ], null],                       // from inside the floor piece
   ];

   for (const [from, to, hidden, piece, face, point] of rows)
   {
      const under = surfaceUnder (ray (from, to), scene, i => hidden .includes (i));
      const what  = under && [under .piece, [under .face .axis, under .face .side, under .face .at] .join (" "), under .point .join (" ")];

      assert .deepEqual (what, piece === null ? null : [piece, face, point], `${from} → ${to}`);
   }

   assert .deepEqual (onPlane (ray ([4, 10, 3], [5, 9, 3]), { axis: 1, side: 1, at: 20 }), [1380, 20, 300]);
   assert .equal (onPlane (ray ([4, 10, 3], [5, 11, 3]), { axis: 1, side: 1, at: 20 }), null);
});

test ("a corner lands on a tenth, or on a face or centre within a few pixels that is nearer", () =>
{
   const index = new BoxIndex (scene);
   const top   = { axis: 1, side: 1, at: 20 };
   const rows  = [
      // point on the floor piece's top, pixels a unit, Shift → corner, snapped as
      ["1.23 0.2 2.46", 40, false, "1.2 0.2 2.5", ""],
      ["7.98 0.2 5.93", 40, false, "8 0.2 5.9", "level"],  // 8 is the floor's edge and a tenth
      ["7.94 0.2 3.14", 40, false, "7.9 0.2 3.1", ""],      // the tenth is nearer than the edge
      ["7.97 0.2 3.14", 40, false, "8 0.2 3.1", "level"],
      ["3.97 0.2 1.51", 40, false, "4 0.2 1.5", "centre"],  // the floor's centre line
      ["3.97 0.2 1.51", 40, true, "4 0.2 1.5", ""],
      ["4.04 0.2 1.51", 400, false, "4 0.2 1.5", ""],       // near: 8 pixels are 0.02
      ["4.01 0.2 1.51", 400, false, "4 0.2 1.5", "centre"],
   ];

   for (const [point, pixelsPerUnit, free, expected, kind] of rows)
   {
      const { corner, snaps } = cornerAt (index, box (point + " 0 0 0") .min, top, { free, pixelsPerUnit });

      assert .equal (corner .map (v => v / 100) .join (" "), expected, point);
      assert .equal (snaps .map (s => s .kind) .join (" "), kind, point);
   }

   // Off the tenths only by a snap: a face 0.05 from a tenth catches only a pointer nearer to it.
   const odd   = new BoxIndex ([box ("0 0 0 1.05 1 1")]);
   const floor = { axis: 1, side: 1, at: 0 };
   const at    = x => cornerAt (odd, [x, 0, 50], floor, { pixelsPerUnit: 40 }) .corner [0];

   assert .deepEqual ([101, 103, 104, 107, 108] .map (at), [100, 105, 105, 105, 110]);
   // Near, a few pixels are less than the way to the tenth.
   assert .deepEqual ([102, 103] .map (x => cornerAt (odd, [x, 0, 50], floor, { pixelsPerUnit: 400 }) .corner [0]), [100, 105]);
});

test ("the drawn piece on the floor, a top and a side, in each shape", () =>
{
   const floor = { axis: 1, side: 1, at: 0 };
   const top   = { axis: 1, side: 1, at: 20 };
   const plusX = { axis: 0, side: 1, at: 1100 };
   const minusZ = { axis: 2, side: -1, at: 0 };
   const size  = [150, 250, 30];
   const rows  = [
      // face, from, to, shape → box
      [floor, "1 0 1", "3 0 4", Shape .cuboid, "1 0 1 3 2.5 4"],
      [floor, "3 0 4", "1 0 1", Shape .cylinder, "1 0 1 3 2.5 4"],      // dragged backwards
      [top, "1 0.2 1", "3 0.2 1.5", Shape .cube, "1 0.2 1 3 2.2 3"],     // a cube: the larger drag wins
      [top, "1 0.2 1", "0.5 0.2 -2", Shape .cube, "-2 0.2 -2 1 3.2 1"],
      [plusX, "11 0 0", "11 1 0.5", Shape .cone, "11 0 0 12.5 1 0.5"],   // against the side, as deep as the palette's x
      [minusZ, "2 0.5 0", "4 1.5 0", Shape .prism, "2 0.5 -0.3 4 1.5 0"],
      [floor, "1 0 1", "1.05 0 4", Shape .sphere, null],                 // narrower than a tenth
      [floor, "1 0 1", "1.1 0 4", Shape .pyramid, "1 0 1 1.1 2.5 4"],
      [floor, "1 0 1", "1 0 1", Shape .cube, null],
      [floor, "-5 0 0", "15 0 0.5", Shape .cuboid, "-5 0 0 5 2.5 0.5"],  // no side longer than 10
   ];

   for (const [face, from, to, shape, expected] of rows)
   {
      const drawn = drawnBox (face, box (from + " 0 0 0") .min, box (to + " 0 0 0") .min, shape, size);

      assert .equal (drawn && text (drawn), expected, `${from} → ${to} as ${shape}`);
   }
});

test ("the footprint's outline is the shape's section on the face", () =>
{
   const top  = { axis: 1, side: 1, at: 0 };
   const endZ = { axis: 2, side: 1, at: 0 };
   const endX = { axis: 0, side: -1, at: 0 };
   const rows = [
      // shape, face → corners of the outline, lines inside it
      [Shape .cuboid, top, 4, 0], [Shape .cylinder, top, 32, 0], [Shape .cylinder, endZ, 4, 0],
      [Shape .cone, top, 32, 0], [Shape .cone, endX, 3, 0], [Shape .sphere, endZ, 32, 0],
      [Shape .pyramid, top, 4, 2], [Shape .pyramid, endZ, 3, 0],
      [Shape .prism, top, 4, 1], [Shape .prism, endZ, 3, 0], [Shape .prism, endX, 4, 0],
   ];

   for (const [shape, face, corners, lines] of rows)
   {
      const outline = outlineOf (shape, face);

      assert .deepEqual ([outline .fill .length, outline .lines .length], [corners, lines], `${shape} on ${face .axis}`);
   }

   // A side's triangle stands on its base, its apex up.
   assert .deepEqual (outlineOf (Shape .cone, endX) .fill [2], [0.5, 1]);
});
