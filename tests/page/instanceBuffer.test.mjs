// The numbers of a kind's pieces as its instanced draw takes them.
import assert from "node:assert/strict";
import { test } from "node:test";
import { InstanceBuffers, normalMatrix } from "../../src/view/page/standins/instanceBuffer.js";

// A column-major matrix that scales by s and moves by t.
const placed = (s, t) => [s [0], 0, 0, 0, 0, s [1], 0, 0, 0, 0, s [2], 0, ... t, 1];

const rounded = numbers => Array .from (numbers, n => Math .round (n * 1e5) / 1e5 + 0);
const near    = (actual, expected) => assert .deepEqual (rounded (actual), rounded (expected));

const normals = [
   { name: "identity", matrix: placed ([1, 1, 1], [5, 6, 7]), normal: [1, 0, 0, 0, 1, 0, 0, 0, 1] },
   { name: "scaled", matrix: placed ([2, 4, 0.5], [0, 0, 0]), normal: [0.5, 0, 0, 0, 0.25, 0, 0, 0, 2] },
   { name: "turned a quarter about z", matrix: [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], normal: [0, 1, 0, -1, 0, 0, 0, 0, 1] },
   { name: "sheared", matrix: [1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], normal: [1, -1, 0, 0, 1, 0, 0, 0, 1] },
   { name: "scaled to nothing", matrix: placed ([0, 1, 1], [1, 1, 1]), normal: [0, 0, 0, 0, 0, 0, 0, 0, 0] },
];

for (const { name, matrix, normal } of normals)
{
   test (`normal matrix: ${name}`, () =>
   {
      const out = new Array (11) .fill (9);

      normalMatrix (matrix, out, 2);
      near (out .slice (2), normal);
      assert .deepEqual (out .slice (0, 2), [9, 9]);
   });
}

// Two parts, as a body and a manipulator: the body takes the piece's colour.
function kind (pieces)
{
   const buffers = new InstanceBuffers ([true, false]);

   for (const [name, s, t, colour] of pieces)
   {
      const slot = buffers .add (name);

      buffers .write (slot, 0, placed (s, t), colour);
      buffers .write (slot, 1, placed ([1, 1, 1], t));
   }

   return buffers;
}

const slots = [
   { name: "numbers in and out", pieces: [["a", [1, 2, 3], [4, 5, 6], [0.5, 0.25, 1]]], remove: [ ], owners: ["a"] },
   { name: "the last taken out", pieces: [["a", [1, 1, 1], [0, 0, 0], [1, 0, 0]], ["b", [2, 2, 2], [1, 1, 1], [0, 1, 0]]], remove: ["b"], owners: ["a"] },
   { name: "the first taken out, the last moves in", pieces: [["a", [1, 1, 1], [0, 0, 0], [1, 0, 0]], ["b", [2, 2, 2], [1, 1, 1], [0, 1, 0]], ["c", [3, 3, 3], [2, 2, 2], [0, 0, 1]]], remove: ["a"], owners: ["c", "b"] },
   { name: "a kind emptied", pieces: [["a", [1, 1, 1], [0, 0, 0], [1, 0, 0]], ["b", [2, 2, 2], [1, 1, 1], [0, 1, 0]]], remove: ["a", "b"], owners: [ ] },
   { name: "grown past its first room", pieces: Array .from ({ length: 20 }, (_, i) => [`p${i}`, [1, 1, i + 1], [i, 0, 0], [i / 20, 0, 0]]), remove: ["p3", "p0"], owners: ["p18", "p1", "p2", "p19"] },
];

for (const { name, pieces, remove, owners } of slots)
{
   test (`slots: ${name}`, () =>
   {
      const buffers = kind (pieces);

      for (const owner of remove)
         buffers .remove (buffers .owners .indexOf (owner));

      assert .equal (buffers .count, pieces .length - remove .length);
      assert .deepEqual (buffers .owners .slice (0, 4), owners);

      // Each piece left still has its own numbers, wherever its slot went.
      for (let slot = 0; slot < buffers .count; ++ slot)
      {
         const [, s, t, colour] = pieces .find (([piece]) => piece === buffers .owner (slot));
         const body = buffers .read (slot, 0);

         near (body .matrix, placed (s, t));
         near (body .normal, [1 / s [0], 0, 0, 0, 1 / s [1], 0, 0, 0, 1 / s [2]]);
         near (body .colour, [... colour, 1]);
         near (buffers .read (slot, 1) .matrix, placed ([1, 1, 1], t));
         assert .equal (buffers .read (slot, 1) .colour, null);
      }
   });
}

test ("slots: a kind emptied and filled again, a rewrite in place and a piece drawn as nothing", () =>
{
   const buffers = kind ([["a", [1, 1, 1], [0, 0, 0], [1, 0, 0]], ["b", [2, 2, 2], [1, 1, 1], [0, 1, 0]]]);

   buffers .remove (1);
   buffers .remove (0);

   const slot = buffers .add ("c");

   assert .equal (slot, 0);
   near (buffers .read (slot, 0) .matrix, new Array (16) .fill (0));

   buffers .write (slot, 0, placed ([3, 3, 3], [7, 8, 9]), [0.2, 0.4, 0.6]);
   buffers .takeChange ();
   buffers .write (slot, 0, placed ([1, 2, 3], [7, 8, 9]), [0.6, 0.4, 0.2]);
   assert .ok (buffers .changed);
   near (buffers .read (slot, 0) .matrix, placed ([1, 2, 3], [7, 8, 9]));
   near (buffers .read (slot, 0) .colour, [0.6, 0.4, 0.2, 1]);

   buffers .clear (slot);
   near (buffers .read (slot, 0) .matrix, new Array (16) .fill (0));
   assert .equal (buffers .count, 1);
});

// What a flush gives X_ITE: the slots rewritten since the last, or all where slots came or went.
const changes = [
   { name: "nothing since", steps: b => { }, change: null },
   { name: "one piece rewritten", steps: b => b .write (2, 0, placed ([1, 1, 1], [5, 5, 5]), [1, 1, 1]), change: { first: 2, last: 2 } },
   { name: "two apart, and one hidden", steps: b => { b .write (3, 1, placed ([1, 1, 1], [0, 0, 0])); b .clear (1); }, change: { first: 1, last: 3 } },
   { name: "a piece added", steps: b => b .add ("e"), change: { whole: true } },
   { name: "a piece taken out", steps: b => b .remove (0), change: { whole: true } },
];

for (const { name, steps, change } of changes)
{
   test (`changes: ${name}`, () =>
   {
      const buffers = kind (["a", "b", "c", "d"] .map ((piece, i) => [piece, [1, 1, 1], [i, 0, 0], [0, 0, 0]]));

      assert .deepEqual (buffers .takeChange (), { whole: true });
      steps (buffers);
      assert .equal (buffers .changed, change !== null);
      assert .deepEqual (buffers .takeChange (), change);
      assert .equal (buffers .takeChange (), null);
   });
}
