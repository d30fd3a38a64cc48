// The pointer on the view: a click on a piece or where none is, and a finished drag of its
// manipulators reported to the program, and a stand-in made an instance again where the pointer
// reaches its manipulators.
import { browser } from "./browser.js";
import { report } from "./host.js";
import { makeInstances } from "./instances.js";
import { pieceHit, standInHit } from "./picking.js";
import * as placing from "./placing.js";
import { bodyOf, shownPieces, undisturbed } from "./sceneGraph.js";
import { anySelected, frame } from "./selection.js";
import { drawsStandIns } from "./shownWorld.js";

// The stand-in whose manipulator is under the pointer becomes an instance, so that its sensors
// take the press; the instanced shape that was hit is drawn for all stand-ins of a kind, the one
// hit is the one whose shape holds the hit point.
function becomeInstance (hit)
{
   const found = standInHit (hit);

   if (!found || found .tvar)
      return false;

   return makeInstances ([shownPieces () .indexOf (found .record) + 1]) > 0;
}

// What the pointer is on at the given place of the view.
function pieceUnder ({ x, y })
{
   return browser .touch (x, y) ? pieceHit (browser .getHit ()) : null;
}

// A pointer pass goes over the whole world, a tenth of a second at 1,000 pieces, and X_ITE makes
// one itself for every press (its mousedown follows the pointerdown): the press takes what that
// pass found at its place instead of making a pass of its own.
function followPointerPasses (press)
{
   const touch = browser .touch;

   browser .touch = function (x, y, hit = this .getHit (), ... rest)
   {
      const result = touch .call (this, x, y, hit, ... rest);
      const waiting = press ();

      if (!waiting || waiting .on !== undefined || hit !== this .getHit () || Math .hypot (x - waiting .at .x, y - waiting .at .y) > 1)
         return result;

      waiting .on = result ? pieceHit (hit) : null;

      return result;
   };
}

// How far the manipulators moved the piece from the place its line gives it, in scene units.
function displacement (instance)
{
   const origin = bodyOf (instance) .matrix .multVecMatrix (new X3D .Vector3 (0, 0, 0));

   return origin .subtract (instance .getField ("poloha") .getValue ());
}

// The piece pressed, when the manipulators moved it since it was made, is reported once per
// place, with where the press was: the program takes it only for a press it saw there. Pieces
// that moved otherwise (a scene's script may move any) are not the user's drag.
const dragsReported = new WeakMap ();

function reportDrag (piece, pressed)
{
   const node = shownPieces () [piece - 1];

   if (!node || undisturbed (node))
      return;

   const move = displacement (node);
   const key  = move .toString ();

   if (move .norm () < 1e-4 || dragsReported .get (node) === key)
      return;

   dragsReported .set (node, key);
   report ("dragged", { piece, move: [move .x, move .y, move .z], exact: placing .exact (node), at: [pressed .x, pressed .y] });
}

// Only what the user did counts: an event a script made and dispatched is not trusted.
function trusted (handler)
{
   return event => event .isTrusted ? handler (event) : undefined;
}

// A click is a press and a release without moving; a press on a manipulator that moved is a drag.
// The listeners are in place before any scene runs.
export function followPointer (canvas)
{
   let press = null;

   followPointerPasses (() => press);

   canvas .addEventListener ("pointerdown", trusted (event =>
   {
      // What is under the pointer comes with X_ITE's own pass for this press.
      press = event .button === 0 ? { x: event .clientX, y: event .clientY, at: browser .getPointerFromEvent (event), on: undefined } : null;

      // Stand-ins have no sensors: one whose manipulator is pressed becomes an instance before
      // X_ITE's own pass, which then finds the sensors.
      if (press && drawsStandIns ())
      {
         press .on = pieceUnder (press .at);

         if (press .on && !press .on .body)
            becomeInstance (browser .getHit ());
      }

      // A selected piece pressed on its body slides over the surfaces instead of turning the
      // camera.
      if (press)
      {
         if (press .on === undefined && anySelected ())
            press .on = pieceUnder (press .at);

         placing .press (event, press .on);
      }
   }),
   true);

   // X_ITE's pass for the last move found what the pointer is over: a stand-in's manipulator
   // becomes an instance, whose sensors the next move finds, as X_ITE shows them.
   canvas .addEventListener ("pointermove", trusted (event =>
   {
      if (!event .buttons && drawsStandIns ())
         becomeInstance (browser .getHit ());

      placing .move (event, browser .getPointerFromEvent (event));
   }),
   true);

   canvas .addEventListener ("pointerleave", trusted (() => placing .leave ()));

   canvas .addEventListener ("pointerup", trusted (async event =>
   {
      const pressed = press;

      press = null;

      // A drag of the view's own ends after X_ITE's, which ends in its mouseup after this.
      const slid = new Promise (resolve => setTimeout (resolve)) .then (() => placing .release ());

      // X_ITE made no pass for the press (a world without pointing sensors, Shift+Ctrl).
      if (pressed && pressed .on === undefined)
         pressed .on = pieceUnder (pressed .at);

      if (!pressed || event .button !== 0)
         return;

      const moved = Math .hypot (event .clientX - pressed .x, event .clientY - pressed .y) > 2;

      // A click where no piece is: nothing stays selected.
      if (!pressed .on)
      {
         if (!moved)
            report ("sky", { at: [pressed .x, pressed .y] });

         return;
      }

      // X_ITE lets the arrow go in its mouseup, after this.
      const dragged = pressed .on .body ? pressed .on .piece : placing .arrowPressedPiece ();

      if (!moved && pressed .on .body)
         report ("picked", { piece: pressed .on .piece, ctrl: event .ctrlKey, shift: event .shiftKey, at: [pressed .x, pressed .y] });
      else if (moved && dragged && (!pressed .on .body || await slid))
      {
         // X_ITE ends the drag in its mouseup, which follows this pointerup in the same task;
         // the manipulators have moved the piece by then, without waiting for a frame.
         await new Promise (resolve => setTimeout (resolve));
         reportDrag (dragged, pressed);
      }
   }),
   true);

   window .addEventListener ("keydown", trusted (event =>
   {
      if (event .key .toLowerCase () === "f" && !event .ctrlKey && !event .altKey && !event .metaKey)
         frame ();
   }),
   true);
}

