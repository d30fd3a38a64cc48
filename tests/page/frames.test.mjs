// When a load draws a frame, and what the watchdog is told of slow frames.
import assert from "node:assert/strict";
import { test } from "node:test";
import { FrameClock } from "../../src/view/page/frameClock.js";
import { frameDue } from "../../src/view/page/slices.js";

const due = [
   { name: "a quick frame two seconds ago", since: 2100, last: 50, made: 900, drawn: 800, due: true },
   { name: "a quick frame a second ago, the pieces doubled", since: 1000, last: 50, made: 2000, drawn: 800, due: false },
   { name: "a slow frame, four times its time not yet passed", since: 9000, last: 3000, made: 1500, drawn: 1000, due: false },
   { name: "a slow frame, four times its time passed", since: 12100, last: 3000, made: 1500, drawn: 1000, due: true },
   { name: "a slow frame, the pieces doubled since", since: 3000, last: 3000, made: 2000, drawn: 1000, due: true },
];

for (const { name, since, last, made, drawn, due: expected } of due)
   test (`frame due: ${name}`, () => assert .equal (frameDue (since, last, made, drawn), expected));

const clocks = [
   { name: "frames at sixty a second", times: [0, 16, 33, 50], count: 4, slowest: 0 },
   { name: "one frame of five seconds", times: [0, 16, 5016, 5032], count: 4, slowest: 5000 },
   { name: "the slowest of two", times: [0, 3000, 3016, 10016], count: 4, slowest: 7000 },
   { name: "a slow frame more than a minute ago forgotten", times: [0, 8000, 8016, 70000, 70016], count: 5, slowest: 61984 },
   { name: "forgotten after a minute of quick frames", times: [0, 5000, ... Array .from ({ length: 70 }, (_, i) => 5900 + 900 * i)], count: 72, slowest: 0 },
];

for (const { name, times, count, slowest } of clocks)
{
   test (`frame clock: ${name}`, () =>
   {
      const clock = new FrameClock ();

      times .forEach (now => clock .tick (now));
      assert .equal (clock .count, count);
      assert .equal (clock .slowest, slowest);
   });
}
