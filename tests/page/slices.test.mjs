// Work in slices: every item's result in order, and the page's own events between slices.
import assert from "node:assert/strict";
import { test } from "node:test";
import { SliceMilliseconds, mapInSlices } from "../../src/view/page/slices.js";

function busy (milliseconds)
{
   const end = performance .now () + milliseconds;

   while (performance .now () < end)
      ;
}

const rows = [
   { name: "no items", items: [ ], each: 0, turns: false },
   { name: "quick items, one slice", items: [1, 2, 3], each: 0, turns: false },
   { name: "slow items, several slices", items: [1, 2, 3, 4, 5, 6], each: SliceMilliseconds / 2, turns: true },
];

for (const { name, items, each, turns } of rows)
{
   test (`slices: ${name}`, async () =>
   {
      let ticks = 0;
      const timer = setInterval (() => ++ ticks, 1);
      let results;

      try
      {
         busy (5); // the interval is due before the first slice ends
         results = await mapInSlices (items, (item, index) => { busy (each); return [item, index, ticks]; });
      }
      finally
      {
         clearInterval (timer);
      }

      assert .deepEqual (results .map (([item, index]) => [item, index]), items .map ((item, index) => [item, index]));
      // Between slices the interval ran; within one slice it did not.
      assert .equal (results .some (([, , seen]) => seen > 0), turns);
   });
}
