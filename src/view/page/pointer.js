// The pointer on the view: a click on a piece and a finished drag of its manipulators reported to
// the program, and a stand-in made an instance again where the pointer reaches its manipulators.
import { browser } from "./browser.js";
import { report } from "./host.js";
import * as placing from "./placing.js";
import { bodyOf, createPiece, pathTo, shownPieces, undisturbed } from "./sceneGraph.js";
import { anySelected, frame } from "./selection.js";
import { sharedShapes } from "./standins/recipe.js";
import { standIns } from "./standins/records.js";
import { drawsStandIns, shownLines } from "./world.js";

// The stand-in whose manipulator is under the pointer becomes an instance again, so that its
// sensors take the press. The hit shape is shared by all stand-ins of a kind; the one it
// belongs to is the one that puts the shape where the hit found it. Stand-ins that put it in
// the same place all become instances: an instance's shape may lie a rounding error behind
// theirs, and the pass would find a stand-in again.
function becomeInstance (hit)
{
   const shape = hit .shapeNode;

   if (!hit .id || !sharedShapes .has (shape))
      return false;

   const model  = hit .modelViewMatrix .copy () .multRight (hit .viewMatrix .copy () .inverse ());
   const origin = model .multVecMatrix (new X3D .Vector3 (0, 0, 0));
   const roots  = browser .currentScene .getRootNodes ();
   const near   = [ ];

   for (let i = 0; i < roots .length; ++ i)
   {
      const record = standIns .get (roots [i] ?.getValue ());
      const path   = record && pathTo ([{ getValue: () => record .top }], shape);

      if (path)
         near .push ({ distance: path .multVecMatrix (new X3D .Vector3 (0, 0, 0)) .distance (origin), index: i, record });
   }

   const best = Math .min (... near .map (({ distance }) => distance));

   if (!(best <= 1e-3 * Math .max (1, origin .norm ())))
      return false;

   for (const { distance, index, record } of near)
   {
      if (distance <= best + 1e-6 * Math .max (1, origin .norm ()))
         roots [index] = instanceFor (record);
   }

   // The world takes its new children when events are processed, and X_ITE's own pass for
   // this press comes before the next frame.
   browser [Symbol .for ("X_ITE.X3DRoutingContext.processEvents")] ?.();

   return true;
}

// An instance in place of a stand-in.
function instanceFor (record)
{
   const instance = createPiece (browser .currentScene, record .line);
   const tvar     = record .named .get ("TVAR");

   // Its script gives the shape its geometry a moment later; until then it shows the same.
   if (tvar)
      instance .getBody () .getNamedNode ("TVAR") .getValue () ._geometry = tvar ._geometry;

   standIns .delete (record .top);

   return instance;
}

// Piece n (counted from 1) as an instance: a stand-in is made one in its place.
export function instanceOf (n)
{
   const roots = browser .currentScene .getRootNodes ();
   const i     = roots .length - shownLines () .length + n - 1;
   const node  = roots [i] .getValue ();

   if (!standIns .has (node))
      return node;

   roots [i] = instanceFor (standIns .get (node));
   browser [Symbol .for ("X_ITE.X3DRoutingContext.processEvents")] ?.();

   return roots [i] .getValue ();
}

// What the last pointer pass found: a piece's body, another part of a piece (its manipulators),
// or nothing.
export function pieceHit (hit)
{
   if (!hit .id)
      return null;

   const shape = hit .shapeNode;
   const index = shownPieces () .findIndex (node => node .getBody () .getNamedNode ("TVAR") .getValue () === shape);

   return index >= 0 ? { piece: index + 1, body: true } : { piece: 0, body: false };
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

      if (!pressed ?.on || event .button !== 0)
         return;

      const moved = Math .hypot (event .clientX - pressed .x, event .clientY - pressed .y) > 2;
      // X_ITE lets the arrow go in its mouseup, after this.
      const dragged = pressed .on .body ? pressed .on .piece : placing .arrowPressedPiece ();

      if (!moved && pressed .on .body)
         report ("picked", { piece: pressed .on .piece, ctrl: event .ctrlKey, at: [pressed .x, pressed .y] });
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

